// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference the measurements compare the game with: the Qt runtime whose
// wait for events returns at once, so that the game's wait polls the event
// pump without ever sleeping, as a busy wait would. Built only for the
// performance tools.
#pragma once

#include "host/qt/qt_runtime.h"

namespace tools::perf {

class SpinRuntime : public host::qt::QtRuntime {
  public:
    void WaitForEvents(double maxSeconds) override { (void)maxSeconds; }
};

}  // namespace tools::perf
