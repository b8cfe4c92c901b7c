// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether SDL's playback thread runs in this process, that is whether the
// audio device is open: found by its name among the process's threads.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

inline bool SdlAudioThreadRuns() {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        if (name.rfind("SDLAudioP", 0) == 0) {
            return true;
        }
    }
    return false;
}
