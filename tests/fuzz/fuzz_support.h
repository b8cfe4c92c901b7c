// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the fuzz targets share: one scripted host for the whole run, whose
// directories lie on a memory file system when there is one (every save
// flushes to the disk, which would slow the run down a hundredfold), and a
// check that stops the run with a message.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_state.h"
#include "host/scripted_host.h"
#include "support/file_helpers.h"

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

namespace fuzz {

inline host::ScriptedHost& Host() {
    static const bool onMemory = [] {
        if (::access("/dev/shm", W_OK) == 0) {
            ::setenv("TMPDIR", "/dev/shm", 1);
        }
        return true;
    }();
    (void)onMemory;
    static host::ScriptedHost h;  // its tree goes when the run ends
    host::Set(&h);
    return h;
}

// Empties the program, settings and user-data directories and puts the
// module data back to its state at program start.
inline host::ScriptedHost& FreshHost() {
    host::ScriptedHost& h = Host();
    std::error_code ec;
    for (const std::string& dir : {h.appPath, h.configDir}) {
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
    }
    std::filesystem::remove_all(h.root + "/data", ec);
    h.ClearLog();
    h.onInputBox = nullptr;
    game::ResetModule();
    return h;
}

// Entries of a directory other than the ones named; a save leaves no
// temporary file behind.
inline int CountEntries(const std::string& dir) {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++n;
    }
    return n;
}

}  // namespace fuzz
