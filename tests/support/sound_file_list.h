// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The build's list of the sound files (data/CMakeLists.txt), which the build
// copies beside the program and the package installs, for the tests that
// are given it as PULZAN_SOUND_FILES, names with commas between.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace sound_test {

inline std::vector<std::string> SoundFiles() {
    std::vector<std::string> files;
    const std::string list = PULZAN_SOUND_FILES;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        files.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return files;
}

}  // namespace sound_test
