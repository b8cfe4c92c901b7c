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
#include <vector>

#include "host/wave_file.h"

namespace wave_test {

inline void WriteLevelWave(const std::filesystem::path& path, std::int16_t level, double seconds) {
    const int rate = 22050;
    const std::vector<double> samples(static_cast<std::size_t>(seconds * rate), level / 32767.0);
    std::ofstream(path, std::ios::binary) << host::WaveFile(samples, rate);
}

}  // namespace wave_test
