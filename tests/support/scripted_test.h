// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test fixture with a fresh scripted host and the module data as at
// program start.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "host/scripted_host.h"

class ScriptedTest : public ::testing::Test {
  protected:
    ScriptedTest() {
        game::ResetModule();
        host::Set(&h);
    }
    ~ScriptedTest() override { host::Set(nullptr); }

    // A file in the program's directory, such as a wave; the tune's path.
    std::string AppFile(const std::string& name) const { return h.appPath + "/" + name; }
    std::string Tune() const { return AppFile("Pulzan32.mid"); }

    host::ScriptedHost h;
};

// Clock times as seconds after start.
inline std::vector<double> Since(double start, std::vector<double> times) {
    for (double& t : times) {
        t -= start;
    }
    return times;
}
