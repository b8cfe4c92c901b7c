// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One QApplication on the offscreen platform for every test of the forms;
// settings and data go to a temporary directory.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_state.h"
#include "store/high_scores.h"
#include "ui/qt/application.h"
#include "ui/qt/qt_platform.h"

namespace {

// ui_tests --start-here: what a start of the game does with its program
// directory, run from wherever this copy of the tests lies. Prints the Qt
// host's program directory, as bytes, and loads the score table, which
// creates the file there. The test of a program directory whose name is not
// UTF-8 copies the tests into one and runs this.
int StartHere() {
    ui::qt::QtPlatform h;
    host::Set(h.Roles());
    game::ResetModule();
    store::LoadHighScores();
    const std::string dir = h.runtime->AppPath();
    std::fwrite(dir.data(), 1, dir.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    const auto app = ui::qt::MakeApplication(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--start-here") == 0) {
        return StartHere();
    }
    return RUN_ALL_TESTS();
}
