// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The application object must exist before the tests call into Qt.
    QCoreApplication app(argc, argv);
    // The temporary directory lasts until main returns, after every test has run. Both variables
    // point into it, so the tests never write to the user's real configuration or data
    // directories.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    return RUN_ALL_TESTS();
}
