// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Work kept off the program's start until its first frame is on the screen.
#pragma once

#include <QWidget>
#include <functional>

namespace ui::qt {

// Calls `then` once, on the window thread, when the event loop first waits
// for events after the next paint of `window`, or of any window when it is
// null: a window just shown has its first frame out. Never, once `window`
// is gone. Needs the QApplication, and watches its events only until then.
// The one hook for work kept off the start (the sound's first load, the
// watch for pads).
void AfterFirstFrame(std::function<void()> then, const QWidget* window = nullptr);

}  // namespace ui::qt
