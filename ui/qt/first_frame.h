// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Work kept off the program's start until its first frame is on the screen.
#pragma once

#include <functional>

namespace ui::qt {

// Calls `then` once, on the window thread, when the event loop first waits
// for events after the next paint of any window: a window just shown has
// its first frame out. Needs the QApplication, and watches its events only
// until then.
void AfterFirstFrame(std::function<void()> then);

}  // namespace ui::qt
