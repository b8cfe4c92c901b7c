// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One QApplication on the offscreen platform for every test of the forms;
// settings and data go to a temporary directory.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "ui/qt/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    const auto app = ui::MakeApplication(argc, argv);
    return RUN_ALL_TESTS();
}
