// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A mono 16-bit wave file holding one constant level. Such a level passes the
// mixer's conversions as a constant level (turned down by the mix's level),
// so it can be recognised in the output and told apart from the default
// sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace wave_test {

inline void WriteLevelWave(const std::filesystem::path& path, std::int16_t level, double seconds) {
    const auto put = [](std::string& b, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            b += static_cast<char>((v >> (8 * k)) & 0xff);
        }
    };
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string b = "RIFF";
    put(b, 36 + frames * 2, 4);
    b += "WAVEfmt ";
    put(b, 16, 4);
    put(b, 1, 2);  // PCM
    put(b, 1, 2);  // mono
    put(b, rate, 4);
    put(b, rate * 2, 4);
    put(b, 2, 2);
    put(b, 16, 2);
    b += "data";
    put(b, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        put(b, static_cast<std::uint16_t>(level), 2);
    }
    std::ofstream(path, std::ios::binary) << b;
}

}  // namespace wave_test
