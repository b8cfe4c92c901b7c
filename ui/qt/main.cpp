// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Pulzan32: answers --version and --help without a display; otherwise starts
// the splash, which loads everything and hands over to the main window. The
// program ends only through the main window's unload step.
#include <QApplication>
#include <cstdio>

#include "ui/command_line.h"
#include "ui/qt/application.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/server_output.h"

namespace {

int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    switch (ui::ReadCommandLine(argc, argv)) {
        case ui::Request::Version:
            return Print(ui::VersionText());
        case ui::Request::Help:
            return Print(ui::HelpText());
        case ui::Request::Play:
            break;
    }
    // Before any thread: it sets a variable of the environment.
    ui::qt::UseTheServersOwnOutput();
    const auto app = ui::qt::MakeApplication(argc, argv);

    ui::qt::QtPlatform platform;
    ui::qt::Run(platform);
}
