// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a MIDI file whose length is read: the reader never reads
// past the bytes it is given, ends, and answers a length of zero or more
// seconds, or -1 for a file it cannot read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "host/sdl/tune_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double seconds =
        host::sdl::TuneSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(seconds == -1 || (std::isfinite(seconds) && seconds >= 0));
    return 0;
}
