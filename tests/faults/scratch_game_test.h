// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include "fault_support.h"
#include "support/scripted_test.h"

namespace faults {

// A test on the scripted host whose program, settings and user-data
// directories are those of a scratch directory, with the module data as at
// program start.
class ScratchGameTest : public ScriptedTest {
  protected:
    ScratchGameTest() { s.Aim(h); }
    Scratch s;
};

}  // namespace faults
