// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program's platform: the Qt runtime, the Qt forms and canvas and
// the SDL audio, and the run of the game on them.
#pragma once

#include <memory>

#include "host/host.h"
#include "host/qt/qt_runtime.h"
#include "host/sdl/audio.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_forms.h"

namespace ui::qt {

struct QtPlatform {
    // Builds the main window, the splash and the pictures, hidden; needs the
    // QApplication. A runtime of another kind may take the Qt runtime's place
    // (the measurements' reference does).
    QtPlatform();
    explicit QtPlatform(std::unique_ptr<host::qt::QtRuntime> runtime);

    // The four roles, as the game is to reach them.
    host::Platform Roles() { return {runtime.get(), &forms, &canvas, &audio}; }

    std::unique_ptr<host::qt::QtRuntime> runtime;
    QtForms forms;
    QtCanvas canvas{forms.Main()};
    host::sdl::SdlAudio audio;
};

// Plugs the platform in and starts the program: the splash shows and runs
// the start-up sequence from the event loop, and the sound waits for the
// first frame of the window that stays.
void Begin(QtPlatform& platform);

// Begins the program and runs its event loop until the program ends.
[[noreturn]] void Run(QtPlatform& platform);

}  // namespace ui::qt
