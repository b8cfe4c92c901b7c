// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Pulzan32: starts the splash, which loads everything and hands over to the
// main window. The program ends only through the main window's unload step.
#include <QApplication>

#include "host/qt/qt_host.h"
#include "ui/qt/application.h"

int main(int argc, char** argv) {
    const auto app = ui::MakeApplication(argc, argv);

    host::QtHost platform;
    host::Set(&platform);
    platform.Start();
    QApplication::exec();
    platform.End();
}
