// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test fixture with a fresh scripted host and the module data as at
// program start.
#pragma once

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "host/scripted_host.h"

class ScriptedTest : public ::testing::Test {
  protected:
    ScriptedTest() {
        Pulzan::ResetModule();
        host::Set(&h);
    }
    ~ScriptedTest() override { host::Set(nullptr); }

    host::ScriptedHost h;
};
