// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The two options a Linux program answers without starting: --version and
// --help. Every other argument is left to the toolkit or ignored, as the game
// has no options of its own.
#pragma once

#include <string>

namespace ui {

enum class Request { Play, Version, Help };

// The first of --version and --help on the command line wins; "--" ends the
// options, so an argument after it is never one of them.
Request ReadCommandLine(int argc, const char* const* argv);

// The texts printed on standard output for the two requests, each ending in a
// line end.
std::string VersionText();
std::string HelpText();

}  // namespace ui
