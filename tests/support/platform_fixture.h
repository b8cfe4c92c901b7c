// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test fixture that starts from the module data as at program start, with
// a fresh platform of type P plugged in for the length of the test.
#pragma once

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "host/host.h"

template <class P>
class PlatformFixture : public ::testing::Test {
  protected:
    PlatformFixture() {
        game::ResetModule();
        if constexpr (requires { h.Roles(); }) {
            host::Set(h.Roles());  // a platform made of separate roles
        } else {
            host::Set(&h);  // one object that plays every role
        }
    }
    ~PlatformFixture() override { host::Set(nullptr); }

    P h;
};
