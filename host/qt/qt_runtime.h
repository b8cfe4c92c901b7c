// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The runtime on Qt: the real clock, random numbers, the event pump over
// Qt's event loop, the program's directories and the end of the program.
// Needs the application object; knows nothing of the game's windows.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <random>

#include "host/runtime.h"

namespace host::qt {

class QtRuntime : public Runtime {
  public:
    QtRuntime();
    ~QtRuntime() override;

    // Runs at the end of the program, just before it exits (the audio closes
    // its device there).
    void AtEnd(std::function<void()> step) { atEnd_ = std::move(step); }

    // Catches the signals that ask the program to end (host/end_signals.h)
    // and runs step in the event loop for each that comes, instead of
    // letting it kill the program.
    void OnEndSignal(std::function<void()> step);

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
    std::function<void()> onEndSignal_;
    std::unique_ptr<QSocketNotifier> endSignals_;
    long long minuteStart_ = -1;  // the clock's cached local midnight
    long long midnight_ = 0;
};

}  // namespace host::qt
