// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <cstdlib>

#include "ui/frm_pulzan.h"
#include "ui/qt/first_frame.h"

namespace ui::qt {

QtPlatform::QtPlatform() : QtPlatform(std::make_unique<host::qt::QtRuntime>()) {}

QtPlatform::QtPlatform(std::unique_ptr<host::qt::QtRuntime> r) : runtime(std::move(r)) {
    runtime->AtEnd(host::sdl::Shutdown);
}

void Begin(QtPlatform& platform) {
    // The start-up sound's libraries and device come in once the window that
    // stays after start-up is drawn, rather than taking a core from it.
    host::sdl::HoldUntilFirstFrame();
    host::Set(platform.Roles());
    // A logout, a shutdown or Ctrl+C ends the program as a close of its
    // window does: a confirmed entry whose save waits is written first.
    platform.runtime->OnEndSignal(ui::frmPulzan::Form_Unload);
    platform.forms.Start([] { AfterFirstFrame(host::sdl::FirstFrameShown); });
}

void Run(QtPlatform& platform) {
    Begin(platform);
    QApplication::exec();
    platform.runtime->End();
    // End leaves the process. GCC 12 guesses at the call's target at -O3 and
    // then cannot see that every path ends there.
    std::abort();
}

}  // namespace ui::qt
