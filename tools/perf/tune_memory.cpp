// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory a tune costs, ours against a crafted one at the sound code's
// size bound:
//     pulzan_tune_memory craft PATH
//         writes a tune of 8 MiB made of nothing but tempo changes, one
//         track, the worst the length reader can be given.
//     pulzan_tune_memory read PATH
//         reads PATH whole, as the sound code does, then reads its length;
//         prints the reader's peak above the file's bytes (the process's
//         peak reset once the bytes are in) and the process's peak, in KiB.
//     pulzan_tune_memory play WAVE PATH
//         plays PATH through the sound code on SDL's disk driver as a game
//         does (a wave first, as at start-up; open, play, two seconds,
//         close) and prints the process's peak in KiB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "host/sdl/audio.h"
#include "host/sdl/sdl_library_testing.h"
#include "host/sdl/tune_length.h"

namespace {

// A figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:").
long StatusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

int Craft(const std::string& path) {
    constexpr std::size_t kBytes = 8u << 20;
    // Each change: no delay, FF 51 03 and three bytes of tempo.
    const std::string change("\x00\xff\x51\x03\x07\xa1\x20", 7);
    const std::string end("\x01\xff\x2f\x00", 4);
    const std::size_t header = 14 + 8;
    const std::size_t count = (kBytes - header - end.size()) / change.size();
    std::string track;
    track.reserve(count * change.size() + end.size());
    for (std::size_t k = 0; k < count; ++k) {
        track += change;
    }
    track += end;
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8) {
        b += static_cast<char>((track.size() >> shift) & 0xff);
    }
    std::ofstream(path, std::ios::binary) << b << track;
    return 0;
}

int Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The peak from here on: what the reader adds to the bytes it is given.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKiB("VmRSS:");
    const double seconds = host::sdl::TuneSeconds(bytes);
    const long peak = StatusKiB("VmHWM:");
    std::printf("seconds %.3f file_kib %zu reader_kib %ld peak_kib %ld\n", seconds,
                bytes.size() / 1024, std::max(0L, peak - before), peak);
    return 0;
}

int Play(const std::string& wave, const std::string& tune) {
    host::sdl::PlayWave(wave);
    host::sdl::WaitForDeviceForTesting();
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("play " + tune);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    host::sdl::SendMusicCommand("close " + tune);
    host::sdl::Shutdown();
    std::printf("peak_kib %ld\n", StatusKiB("VmHWM:"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "craft" && argc == 3) {
        return Craft(argv[2]);
    }
    if (mode == "read" && argc == 3) {
        return Read(argv[2]);
    }
    if (mode == "play" && argc == 4) {
        return Play(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: pulzan_tune_memory craft PATH | read PATH | play WAVE PATH\n");
    return 2;
}
