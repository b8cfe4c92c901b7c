// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The runtime the game runs on: the clock, random numbers, the event pump,
// the program's directories and the end of the program.
#pragma once

#include <string>

namespace host {

class Runtime {
  public:
    virtual ~Runtime() = default;

    // Seconds since local midnight; rises during a wait, falls to 0 at midnight.
    virtual float Timer() = 0;
    // Uniform in [0, 1).
    virtual float Rnd() = 0;
    // Seeds the random sequence afresh from the clock.
    virtual void Randomize() = 0;
    // Runs every pending window event, each by its handler, then returns.
    // Handlers may change any game variable and show modal dialogs.
    virtual void DoEvents() = 0;
    // Sleeps until a window event is pending or maxSeconds have passed,
    // whichever comes first (with maxSeconds infinite, only an event ends
    // it); the events that end the sleep may already run their handlers
    // inside it. Never spins.
    virtual void WaitForEvents(double maxSeconds) = 0;
    // The directory that holds the program, without a trailing separator
    // except at the root; "" when it cannot be found. Directories are the
    // bytes of the file system's names.
    virtual std::string AppPath() = 0;
    // Where the settings file lives ($XDG_CONFIG_HOME, else ~/.config); ""
    // when there is no home directory.
    virtual std::string ConfigDir() = 0;
    // The user's own data directory for this game, used when the program
    // directory cannot be written ($XDG_DATA_HOME/Pulzan32, else
    // ~/.local/share/Pulzan32); "" when there is no home directory.
    virtual std::string UserDataDir() = 0;
    // Ends the program at once with status 0: no later statement runs.
    [[noreturn]] virtual void End() = 0;
};

}  // namespace host
