// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt application as the game runs it: the program, the soak player and
// the performance probe all start it the same way.
#pragma once

#include <QApplication>
#include <memory>

namespace ui::qt {

// Creates the application with whole-number scaling on high-density screens
// (tiles stay crisp), the program's name, font and icon, and no quitting when
// the last window closes: the program ends only through its main window.
// Where no display can be opened, it prints one line on standard error and
// exits with status 1.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

}  // namespace ui::qt
