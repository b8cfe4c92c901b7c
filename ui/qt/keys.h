// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

namespace ui::qt {

// The Windows virtual-key code of a Qt key as the main window reports it to
// the game, or 0 for a key it does not report. Keypad 5 with Num Lock off
// (Qt::Key_Clear) is 12; the arrows 37 to 40; letters and digits their
// capital ASCII codes; keypad digits with Num Lock on 96 to 105.
int WindowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace ui::qt
