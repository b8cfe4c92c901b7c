// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which arguments make the program print a text and exit instead of playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_line.h"

namespace {

// Read puts a program name in front so that args[0] is never read as an option and the cases list
// only what follows it. The vector is taken by value, so the insert leaves the case's own list
// unchanged.
ui::Request Read(std::vector<const char*> args) {
    args.insert(args.begin(), "pulzan32");
    return ui::ReadCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, VersionAndHelpAreAnsweredAndEverythingElseIsIgnored) {
    using ui::Request;
    struct Case {
        std::vector<const char*> args;
        Request expected;
    };
    // The table pins the rules: only the exact spellings --help and --version count, the first of
    // them wins, earlier unknown arguments such as -platform xcb are stepped over, and nothing
    // after -- is read as an option.
    const Case cases[] = {
        {{}, Request::Play},
        {{"--version"}, Request::Version},
        {{"--help"}, Request::Help},
        {{"-platform", "xcb", "--version"}, Request::Version},
        {{"--help", "--version"}, Request::Help},
        {{"--version", "--help"}, Request::Version},
        {{"x", "-v", "-h", "--versions", "--Help", "-version", "--help=1"}, Request::Play},
        {{"--", "--version"}, Request::Play},
        {{"-style", "--help"}, Request::Help},
    };
    for (const Case& c : cases) {
        // The joined arguments go into the failure message, so a failing case shows its command
        // line.
        std::string line;
        for (const char* a : c.args) {
            line += std::string(a) + " ";
        }
        EXPECT_EQ(Read(c.args), c.expected) << line;
    }
}

TEST(CommandLine, TextsNameTheProgramItsVersionAndItsOptions) {
    const std::string version = ui::VersionText();
    // rfind with position 0 is a prefix test: the version text must begin with the name, the
    // build's version macro and a newline.
    EXPECT_EQ(version.rfind("Pulzan32 " PULZAN_TEST_VERSION "\n", 0), 0u) << version;
    EXPECT_NE(version.find("GPL-3.0-or-later"), std::string::npos);
    const std::string help = ui::HelpText();
    EXPECT_EQ(help.rfind("Usage: pulzan32 ", 0), 0u) << help;
    for (const char* option : {"--help", "--version", "Pulzan32.ini", "scores.lst"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(version.back(), '\n');
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
