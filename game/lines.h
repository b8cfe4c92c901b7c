// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// Clears full rows after a landing; updates Lines, Level, TickDelay, Score.
void CheckLines();
}  // namespace game
