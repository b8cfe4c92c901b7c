// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/command_line.h"

#include <string_view>

namespace ui {

// The loop starts at index 1, so argv[0], the program name, is never tested, and matches are
// exact, so "-v" or "--version=x" counts as nothing. For example, "pulzan32 --help --version"
// returns Help.
Request ReadCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Reaching "--" leaves the loop and falls through to Play, even when --help or --version
        // follows it.
        if (arg == "--") {
            break;
        }
        if (arg == "--version") {
            return Request::Version;
        }
        if (arg == "--help") {
            return Request::Help;
        }
    }
    return Request::Play;
}

// PULZAN_VERSION must expand to a string literal, since the compiler joins it to the neighbouring
// literals.
std::string VersionText() {
    return "Pulzan32 " PULZAN_VERSION
           "\n"
           "Copyright (C) 2026 The Pulzan32 developers\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The two options listed here are the only ones ReadCommandLine recognises.
std::string HelpText() {
    return "Usage: pulzan32 [--help | --version]\n"
           "A falling-block puzzle game in Asturian. Started without arguments, it\n"
           "opens its window on the desktop (X11 or Wayland).\n"
           "\n"
           "  --help     print this help and exit\n"
           "  --version  print the name and version and exit\n"
           "\n"
           "Options: ~/.config/Pulzan32.ini. High scores: scores.lst beside the\n"
           "program, or in ~/.local/share/Pulzan32/. See pulzan32(6).\n";
}

}  // namespace ui
