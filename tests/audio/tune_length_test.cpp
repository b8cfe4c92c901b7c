// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The length of a MIDI tune, read from its bytes, which the sound code needs
// to start the tune again at its end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/sdl/tune_length.h"
#include "support/file_helpers.h"

namespace {

// A one-track file of 480 ticks a quarter around the track's events.
std::string OneTrack(const std::string& events) {
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00", 21);
    b += static_cast<char>(events.size());
    return b + events;
}

const std::string kEnd("\x00\xff\x2f\x00", 4);

// A tune of two tracks, 480 ticks a quarter.
std::string TwoTracks(const std::string& first, const std::string& second) {
    std::string b("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x01\xe0", 14);
    for (const std::string& events : {first, second}) {
        b += std::string("MTrk\x00\x00\x00", 7) + static_cast<char>(events.size()) + events;
    }
    return b;
}

TEST(TuneLength, ReadFromTheFile) {
    const struct {
        const char* what;
        std::string bytes;
        double seconds;  // negative: unreadable
    } cases[] = {
        {"a quarter at the default tempo",
         OneTrack(std::string("\x00\x90\x45\x70\x83\x60\x80\x45\x00", 9) + kEnd), 0.5},
        {"a tempo change half-way: a quarter at 120, one at 60",
         OneTrack(std::string("\x00\x90\x45\x70\x83\x60\xff\x51\x03\x0f\x42\x40"
                              "\x83\x60\x45\x00",
                              16) +
                  kEnd),
         1.5},
        {"notes under running status, the end after a rest",
         OneTrack(std::string("\x00\x90\x45\x70\x83\x60\x45\x00\x00\x47\x70\x83\x60\x47\x00", 15) +
                  std::string("\x87\x40\xff\x2f\x00", 5)),
         2.0},
        {"tempos in two tracks, the second's first: the one read last at a tick counts",
         TwoTracks(std::string("\x83\x60\xff\x51\x03\x0f\x42\x40\x83\x60\xff\x2f\x00", 13),
                   std::string("\x00\xff\x51\x03\x0f\x42\x40\x83\x60\xff\x51\x03\x03\xd0\x90", 15) +
                       kEnd),
         1.25},
        {"not a MIDI file", "RIFF and some words", -1},
        {"a track longer than the file", OneTrack(kEnd).substr(0, 22) + "\x05", -1},
        {"a data byte with no status before it", OneTrack(std::string("\x00\x45\x70", 3) + kEnd),
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double seconds = host::sdl::TuneSeconds(c.bytes);
        if (c.seconds < 0) {
            EXPECT_LT(seconds, 0);
        } else {
            EXPECT_NEAR(seconds, c.seconds, 1e-9);
        }
    }
    EXPECT_NEAR(
        host::sdl::TuneSeconds(ReadFile(std::filesystem::path(PULZAN_DATA_DIR) / "Pulzan32.mid")),
        150.0, 0.5);
}

}  // namespace
