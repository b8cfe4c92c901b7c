// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on the reference runtime that never sleeps (spin_runtime.h): what
// the measurements set the game's CPU beside.
#include <memory>

#include "tools/perf/spin_runtime.h"
#include "ui/qt/application.h"
#include "ui/qt/qt_platform.h"

int main(int argc, char** argv) {
    const auto app = ui::qt::MakeApplication(argc, argv);
    ui::qt::QtPlatform platform(std::make_unique<tools::perf::SpinRuntime>());
    ui::qt::Run(platform);
}
