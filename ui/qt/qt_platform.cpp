// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <cstdlib>

namespace ui::qt {

QtPlatform::QtPlatform() : QtPlatform(std::make_unique<host::qt::QtRuntime>()) {}

QtPlatform::QtPlatform(std::unique_ptr<host::qt::QtRuntime> r) : runtime(std::move(r)) {
    runtime->AtEnd(host::sdl::Shutdown);
}

void Run(QtPlatform& platform) {
    host::Set(platform.Roles());
    platform.forms.Start();
    QApplication::exec();
    platform.runtime->End();
    // End leaves the process. GCC 12 guesses at the call's target at -O3 and
    // then cannot see that every path ends there.
    std::abort();
}

}  // namespace ui::qt
