// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Key codes the main window receives.
#pragma once

namespace host {

inline constexpr int kKeyClear = 12;  // keypad 5 with Num Lock off
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyP = 80;

}  // namespace host
