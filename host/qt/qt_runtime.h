// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The runtime on Qt: the real clock, random numbers, the event pump over
// Qt's event loop, the program's directories and the end of the program.
// Needs the application object; knows nothing of the game's windows.
#pragma once

#include <QTimer>
#include <functional>
#include <random>

#include "host/runtime.h"

namespace host::qt {

class QtRuntime : public Runtime {
  public:
    QtRuntime();

    // Runs at the end of the program, just before it exits (the audio closes
    // its device there).
    void AtEnd(std::function<void()> step) { atEnd_ = std::move(step); }

    float Timer() override;
    float Rnd() override;
    void Randomize() override;
    void DoEvents() override;
    void WaitForEvents(double maxSeconds) override;
    std::string AppPath() override;
    std::string ConfigDir() override;
    std::string UserDataDir() override;
    [[noreturn]] void End() override;

  private:
    std::mt19937 random_;
    QTimer wake_;
    std::function<void()> atEnd_;
    long long minuteStart_ = -1;  // the clock's cached local midnight
    long long midnight_ = 0;
};

}  // namespace host::qt
