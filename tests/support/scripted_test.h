// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test fixture with a fresh scripted host and the module data as at
// program start, and the paths of the files the game keeps.
#pragma once

#include <string>
#include <vector>

#include "host/scripted_host.h"
#include "support/platform_fixture.h"

class ScriptedTest : public PlatformFixture<host::ScriptedHost> {
  protected:
    // A file in the program's directory, such as a wave; the tune's path.
    std::string AppFile(const std::string& name) const { return h.appPath + "/" + name; }
    std::string Tune() const { return AppFile("Pulzan32.mid"); }
    // The high-score table in the program's directory.
    std::string Scores() const { return AppFile("scores.lst"); }
    // The settings file.
    std::string Ini() const { return h.configDir + "/Pulzan32.ini"; }
};

// Clock times as seconds after start.
inline std::vector<double> Since(double start, std::vector<double> times) {
    for (double& t : times) {
        t -= start;
    }
    return times;
}
