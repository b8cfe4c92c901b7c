// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the real pulzan32 on a private Xvfb display, drives it with xdotool
// and looks at it through screenshots. Every wait is a bounded poll.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/file_helpers.h"

namespace wintest {

// Settings for a start straight into the main window, without sounds.
inline constexpr char kHideSplash[] =
    "[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=False\r\n"
    "Hide Splash=True\r\n";

// The build's programs the tests run: the game, the screenshot grabber, the
// close request and weston's test seat ("" when the last two were not built).
std::string GameBinary();
std::string GrabBinary();
std::string CloseBinary();
std::string WestonSeatModule();

// The full path of a program found in PATH, or "".
std::string Which(const std::string& name);

// A child process with its own environment additions; stdout and stderr go
// to a file.
struct Child {
    pid_t pid = -1;
    std::string log;
};
Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& logFile);
// Runs a program to its end and returns what it printed (stdout).
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                int* status = nullptr);
// The exit status once the child has ended, polling at most tries times.
std::optional<int> WaitExit(pid_t pid, int tries = 100);
void Kill(pid_t pid);

// Polls pred every 50 ms, at most tries times; true once it holds.
bool Poll(const std::function<bool()>& pred, int tries = 100);
void Pause(int ms);

// CPU seconds (user + system) a process has used so far.
double CpuSeconds(pid_t pid);

// An Xvfb server on a free display, the program copied into a temporary
// program directory, with its own configuration and data directories.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; settings, when given, are the bytes of
    // Pulzan32.ini written first.
    void StartGame(const std::string& settings = "");
    std::vector<std::string> Env() const;

    // xdotool on this display.
    std::string X(std::vector<std::string> args);
    // Visible windows whose title matches the regular expression.
    std::vector<std::string> Windows(const std::string& titleRegex);
    std::string WaitWindow(const std::string& titleRegex, const std::string& except = "");
    std::string Title(const std::string& window);
    QRect Geometry(const std::string& window);
    void Key(const std::string& keys);  // xdotool key names, blank-separated
    void Focus(const std::string& window);
    QImage Screenshot();

    // Set before SetUp: Qt's scale factor for the program, and the size of
    // the X screen.
    std::string scale_ = "1";
    std::string screen_ = "800x600";

    std::string tmp_;
    std::string appDir_, configDir_, dataDir_;
    std::string display_;
    pid_t xvfb_ = -1;
    Child game_;
};

}  // namespace wintest
