// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up sequence of the splash frmSplash; the Qt splash forwards to it.
#pragma once
namespace ui::frmSplash {
void Form_Activate();
void cmdOk_Click();
}  // namespace ui::frmSplash
