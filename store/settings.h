// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace store {
// The four options in "Pulzan32.ini", section "Pulzan32".
void LoadSettings();
void SaveSettings();
void DefaultSettings();
}  // namespace store
