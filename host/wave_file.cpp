// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

// Little-endian, as RIFF has it.
void Put(std::string& b, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        b += static_cast<char>((v >> (8 * k)) & 0xff);
    }
}

}  // namespace

std::string WaveFile(const std::vector<double>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string b = "RIFF";
    b.reserve(44 + dataBytes);
    Put(b, 36 + dataBytes, 4);
    b += "WAVEfmt ";
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, 1, 2);  // mono
    Put(b, static_cast<std::uint32_t>(rate), 4);
    Put(b, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    Put(b, 2, 2);                                     // bytes per frame
    Put(b, 16, 2);                                    // bits per sample
    b += "data";
    Put(b, dataBytes, 4);
    for (double v : samples) {
        const auto q =
            static_cast<std::int16_t>(std::floor(std::clamp(v, -1.0, 1.0) * 32767.0 + 0.5));
        Put(b, static_cast<std::uint16_t>(q), 2);
    }
    return b;
}

}  // namespace host
