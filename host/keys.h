// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Key codes the main window receives: the Windows virtual-key codes, whatever
// toolkit or device the press came from.
#pragma once

namespace host {

inline constexpr int kKeyClear = 12;  // keypad 5 with Num Lock off
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKey0 = 48;  // to kKey0 + 9: the digits of the main keyboard
inline constexpr int kKeyA = 65;  // to kKeyA + 25: the letters, whatever the Shift state
inline constexpr int kKeyP = 80;
inline constexpr int kKeyNumpad0 = 96;  // to kKeyNumpad0 + 9: keypad digits, Num Lock on
inline constexpr int kKeyF2 = 113;      // the New Game menu item's shortcut, never the game's

}  // namespace host
