// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The length of a MIDI tune, read from its bytes, which the sound code needs
// to start the tune again at its end.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "host/sdl/tune_length.h"
#include "support/file_helpers.h"
#include "support/places.h"

// The heap this test binary's operator new holds, and the most it held
// while counting: what the reader allocates, whatever it allocates through.
std::atomic<bool> counting{false};
std::atomic<std::size_t> heapNow{0}, heapPeak{0};

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    if (counting) {
        const std::size_t now = heapNow += malloc_usable_size(p);
        for (std::size_t peak = heapPeak;
             now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
        }
    }
    return p;
}
static void Release(void* p) noexcept {
    if (p != nullptr && counting) {
        heapNow -= std::min<std::size_t>(heapNow, malloc_usable_size(p));
    }
    std::free(p);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}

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
        {"the second track's change before the first's: followed in tick order",
         TwoTracks(std::string("\x87\x40\xff\x51\x03\x0f\x42\x40\x83\x60\xff\x2f\x00", 13),
                   std::string("\x83\x60\xff\x51\x03\x03\xd0\x90", 8) + kEnd),
         1.75},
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
        host::sdl::TuneSeconds(ReadFile(std::filesystem::path(places::kDataDir) / "Pulzan32.mid")),
        150.0, 0.5);
}

// A crafted tune of nothing but tempo changes, as many as the sound code's
// bound on a file's size lets in: the reader keeps nothing for each of
// them, so it needs next to no memory beyond the bytes it is given.
TEST(TuneLength, ACraftedTuneOfTempoChangesCostsNoMemoryForEachChange) {
    const std::string change("\x00\xff\x51\x03\x07\xa1\x20", 7);
    std::string events;
    for (int k = 0; k < 1'000'000; ++k) {
        events += change;
    }
    events += std::string("\x83\x60\xff\x2f\x00", 5);  // a quarter at that tempo, the end
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8) {
        b += static_cast<char>((events.size() >> shift) & 0xff);
    }
    b += events;
    heapNow = heapPeak = 0;
    counting = true;
    const double seconds = host::sdl::TuneSeconds(b);
    counting = false;
    EXPECT_NEAR(seconds, 0.5, 1e-9);
    EXPECT_LT(heapPeak, 64u * 1024) << "bytes at most on the heap while reading";
}

}  // namespace
