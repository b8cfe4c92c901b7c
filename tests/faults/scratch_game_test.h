// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include "fault_support.h"
#include "game/game_state.h"
#include "host/scripted_host.h"

namespace faults {

// A test on the scripted host whose program, settings and user-data
// directories are those of a scratch directory, with the module data as at
// program start.
class ScratchGameTest : public ::testing::Test {
  protected:
    ScratchGameTest() {
        game::ResetModule();
        host::Set(&h);
        h.appPath = s.app();
        h.configDir = s.config();
        h.userDataDir = s.data();
    }
    ~ScratchGameTest() override { host::Set(nullptr); }
    host::ScriptedHost h;
    Scratch s;
};

}  // namespace faults
