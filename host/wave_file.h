// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one kind of wave file the game makes: mono, 16-bit PCM. The sound
// generator writes the game's files with it, the sound makes its default
// sound with it in memory, and the tests make their probes with it.
#pragma once

#include <string>
#include <vector>

namespace host {

// The bytes of a wave file holding samples, each from -1 to 1 (clamped
// there), at rate frames a second.
std::string WaveFile(const std::vector<double>& samples, int rate);

}  // namespace host
