// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Raw 16-bit samples as a device wrote them to a file (SDL's disk driver, a
// sound server's recorded monitor), in the machine's own byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using Samples = std::vector<std::int16_t>;

// The whole samples in the file so far; none when it is not there yet.
inline Samples ReadSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    Samples s(static_cast<std::size_t>(in.tellg()) / 2);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    s.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return s;
}

// True when `s` holds `length` samples in a row, from `from` on, each
// within 64 of silence: what a sound server's monitor records while nothing
// plays.
inline bool QuietFor(const Samples& s, std::size_t from, std::size_t length) {
    std::size_t quiet = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        quiet = std::abs(s[i]) <= 64 ? quiet + 1 : 0;
        if (quiet >= length) {
            return true;
        }
    }
    return false;
}
