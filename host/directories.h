// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The directories the game's files live in, as the bytes of the file
// system's names: a name that is not valid text (a byte that is not UTF-8)
// still names its directory.
#pragma once
#include <string>

namespace host {

// The directory that holds the running program, from the link
// /proc/self/exe, without a trailing separator except at the root; "" when
// it cannot be found.
std::string ProgramDir();

// The user's home directory: $HOME when it is set and not empty, else the
// one the password database gives the user; "" when neither gives one.
std::string HomeDir();

// dir and name joined by one separator; "" when dir is "", so that no path
// is ever built from a missing directory (it would name a file in the root).
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace host
