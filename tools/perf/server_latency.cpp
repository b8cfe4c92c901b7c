// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A sound through a real sound server, as players hear it: from the wave
// call to its first samples at the server's sink, warm (the device open)
// and after a rest (the own output corked and woken by the call, SDL's
// device closed and opened again), and the
// process's wake-ups while the tune plays, each thread's share of them on
// the error stream.
//
//     pulzan_server_latency KIND [TRIALS]
//
// KIND: pulseaudio (a private PulseAudio, the game's own output),
// pipewire (a private PipeWire through pipewire-pulse and the game's own
// output, the program's pick there too) or pipewire-pulse (the same
// PipeWire through pipewire-pulse and SDL's PulseAudio driver, a
// reference). The server runs in a directory of
// its own, with a null sink whose monitor a recorder writes to a file (support/pulse_server.h); a
// trial polls that file every millisecond. The recorder's own latency adds the same to both paths,
// so their difference is the rest's cost. Warm and rested trials are interleaved, each started at a
// random moment. Prints one line: "warm_median_ms M warm_p90_ms Q rest_median_ms M rest_p90_ms Q
// wakeups_tune W waits_tune V buffer_rate B wakeups_resting R" (V: the voluntary ones of the W
// context switches; R: the context switches a second once the tune is off and the device rests).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/pulse/output.h"
#include "host/sdl/audio.h"
#include "host/sdl/sdl_library_testing.h"
#include "support/audio_thread.h"
#include "support/level_wave.h"
#include "support/pulse_server.h"
#include "thread_switches.h"
#include "ui/qt/server_output.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The samples of the recording from `from` on.
pulse_test::Samples Tail(const fs::path& file, std::size_t from) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    const auto size = static_cast<std::size_t>(in.tellg()) / 2;
    if (size <= from) {
        return {};
    }
    pulse_test::Samples s(size - from);
    in.seekg(static_cast<std::streamoff>(from * 2));
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    s.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return s;
}

std::size_t Size(const fs::path& file) {
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::size_t>(bytes / 2);
}

// Milliseconds from the call to the wave's first samples at the sink;
// negative when it never came.
double Trial(const fs::path& recording, const std::string& wave) {
    const std::size_t from = Size(recording);
    const auto start = Clock::now();
    host::sdl::PlayWave(wave);
    std::size_t seen = from;
    while (Clock::now() - start < std::chrono::seconds(5)) {
        const pulse_test::Samples s = Tail(recording, seen);
        if (pulse_test::FirstAudible(s) < s.size()) {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        seen += s.size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    ui::qt::UseTheServersOwnOutput();
    const std::string kind = argc > 1 ? argv[1] : "";
    const int trials = argc > 2 ? std::atoi(argv[2]) : 25;
    if ((kind != "pulseaudio" && kind != "pipewire-pulse" && kind != "pipewire") || trials < 1) {
        std::fprintf(stderr,
                     "usage: pulzan_server_latency pulseaudio|pipewire-pulse|pipewire "
                     "[TRIALS]\n");
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("pzl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int status = 1;
    {
        pulse_test::Server server(
            dir, kind == "pulseaudio" ? pulse_test::Kind::PulseAudio : pulse_test::Kind::PipeWire);
        server.UseForClients();
        // The program's own pick otherwise: its own output on either.
        if (kind == "pipewire-pulse") {
            ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        }
        if (!server.Start() || !server.Record()) {
            std::fprintf(stderr, "the sound server did not start\n%s", server.Log().c_str());
        } else {
            const fs::path recording = dir / "monitor1.raw";
            const std::string wave = (dir / "level.wav").string();
            wave_test::WriteLevelWave(wave, 8000, 0.05);
            std::mt19937 random(12345);
            std::uniform_int_distribution<int> jitter(0, 40);
            std::vector<double> warm, rest;
            // The device opened, the libraries loaded, the wave decoded.
            host::sdl::SetIdleBeforeRestForTesting(3600 * 1000);
            Trial(recording, wave);
            for (int k = 0; k < trials; ++k) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200 + jitter(random)));
                warm.push_back(Trial(recording, wave));
                // Into a rest: the device closes once the wave has ended.
                host::sdl::SetIdleBeforeRestForTesting(0);
                host::sdl::PlayWave(wave);
                for (int w = 0; w < 500 && (SdlAudioThreadRuns() || host::pulse::CurrentState() ==
                                                                        host::pulse::State::Open);
                     ++w) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                host::sdl::SetIdleBeforeRestForTesting(3600 * 1000);
                std::this_thread::sleep_for(std::chrono::milliseconds(100 + jitter(random)));
                rest.push_back(Trial(recording, wave));
            }
            // The tune on, as in a game: wake-ups a second over five seconds.
            const std::string tune = std::string(PULZAN_DATA_DIR) + "/Pulzan32.mid";
            // The recorder is done: it asks for 20 ms, and PipeWire runs its
            // whole graph at the shortest period a client asks for (512 frames
            // with it, 1024 without), which would double the wake-ups of
            // every client's data thread, the game's among them.
            server.StopRecording();
            host::sdl::SendMusicCommand("open " + tune);
            host::sdl::SendMusicCommand("play " + tune);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const auto before = perf::SwitchesByThread();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const perf::Rates wakeups =
                perf::SwitchesPerSecond(before, perf::SwitchesByThread(), 5.0);
            // The tune off and the device at rest: wake-ups a second over
            // three seconds, none expected from the sound.
            host::sdl::SetIdleBeforeRestForTesting(0);
            host::sdl::SendMusicCommand("close " + tune);
            for (int w = 0; w < 500 && (SdlAudioThreadRuns() ||
                                        host::pulse::CurrentState() == host::pulse::State::Open);
                 ++w) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto restBefore = perf::SwitchesByThread();
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const perf::Rates resting =
                perf::SwitchesPerSecond(restBefore, perf::SwitchesByThread(), 3.0);
            host::sdl::Shutdown();
            const bool lost = std::count(warm.begin(), warm.end(), -1.0) +
                                  std::count(rest.begin(), rest.end(), -1.0) >
                              0;
            if (lost) {
                std::fprintf(stderr, "a trial's sound never reached the sink\n");
            } else {
                std::printf(
                    "warm_median_ms %.1f warm_p90_ms %.1f rest_median_ms %.1f "
                    "rest_p90_ms %.1f wakeups_tune %.1f waits_tune %.1f buffer_rate %.1f "
                    "wakeups_resting %.1f\n",
                    Percentile(warm, 0.5), Percentile(warm, 0.9), Percentile(rest, 0.5),
                    Percentile(rest, 0.9), wakeups.all, wakeups.voluntary, 44100.0 / 1024.0,
                    resting.all);
                status = 0;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::fflush(nullptr);
    // The platform thread may still hold the sound libraries.
    ::_exit(status);
}
