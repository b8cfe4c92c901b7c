// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own output to the sound server (host/pulse/output.h) with the
// tune rendered by libfluidsynth's MIDI player in its fill and a wave added
// over it there, against a private server of either kind
// (support/pulse_server.h). Measures a wave's way from its call to its first
// samples at the sink, warm and after a rest, and each thread's wake-ups a
// second, corked and while the tune plays.
//
//     pulzan_pulse_output_probe pulseaudio|pipewire [TLENGTH_FRAMES [MINREQ_FRAMES [TRIALS]]]
//
// TLENGTH and MINREQ 0, or left out: the output's measured choice for the server.
// Prints "warm_median_ms M warm_p90_ms Q rest_median_ms M rest_p90_ms Q wakeups_corked C
// wakeups_tune W waits_tune V requests_a_second R" (a rest: host::pulse::Rest, the stream
// corked and flushed); the buffer granted and each thread's share on the error stream.
// PROBE_SHM=1 lets the data reach the server through shared memory (Buffer::shareMemory),
// PROBE_NOSHM=1 sends it over the socket by client.conf (enable-shm = no), PROBE_NICE=N
// for the mainloop thread at that niceness, PROBE_PREBUF=FRAMES the frames the server waits
// for before it plays, PROBE_ADJUST=1 the server's latency fit to the buffer
// (PA_STREAM_ADJUST_LATENCY).
#include <fluidsynth.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/pulse/output.h"
#include "support/pulse_server.h"
#include "thread_switches.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = host::pulse::kRate;
constexpr int kMixLevel = 80;  // out of 128, as the game mixes

// What the fill mixes. The main thread sets the wave and the player up
// before the output opens and then only raises the flags; the fill alone
// renders.
struct Mix {
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::vector<std::int16_t> wave;  // stereo
    std::atomic<bool> waveWanted{false};
    std::atomic<bool> tuneWanted{false};
    bool tunePlaying = false;
    std::size_t wavePos = SIZE_MAX;
    std::atomic<long> requests{0};
};

std::int16_t Saturate(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// On the mainloop's thread, once per request of the server.
void Fill(std::int16_t* stereo, std::size_t frames, void* context) {
    auto& mix = *static_cast<Mix*>(context);
    if (mix.requests.fetch_add(1, std::memory_order_relaxed) == 0) {
        // PROBE_NICE=N: the mainloop's thread at that niceness, as a game's
        // sound thread would ask to be (SDL raises its audio thread's).
        if (const char* nice = std::getenv("PROBE_NICE")) {
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), std::atoi(nice));
        }
    }
    if (!mix.tunePlaying && mix.tuneWanted.load(std::memory_order_acquire)) {
        fluid_player_play(mix.player);
        mix.tunePlaying = true;
    }
    std::fill(stereo, stereo + frames * 2, 0);
    if (mix.tunePlaying) {
        fluid_synth_write_s16(mix.synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
    }
    if (mix.waveWanted.exchange(false)) {
        mix.wavePos = 0;
    }
    for (std::size_t i = 0; i < frames * 2; ++i) {
        int v = stereo[i] * kMixLevel / 128;
        if (mix.wavePos < mix.wave.size()) {
            v += mix.wave[mix.wavePos++] * kMixLevel / 128;
        }
        stereo[i] = Saturate(v);
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    // 0: the output's measured choice for the server.
    const std::uint32_t tlength = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::uint32_t minreq = argc > 3 ? std::atoi(argv[3]) : 0;
    const int trials = argc > 4 ? std::atoi(argv[4]) : 15;
    if (kind != "pulseaudio" && kind != "pipewire") {
        std::fprintf(stderr,
                     "usage: pulzan_pulse_output_probe pulseaudio|pipewire [TLENGTH "
                     "[MINREQ [TRIALS]]]\n");
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("pzo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int status = 1;
    {
        pulse_test::Server server(
            dir, kind == "pulseaudio" ? pulse_test::Kind::PulseAudio : pulse_test::Kind::PipeWire);
        server.UseForClients();
        Mix mix;
        // A wave of a fifth of a second, a loud square.
        for (int i = 0; i < kRate / 5; ++i) {
            const std::int16_t v = (i / 50) % 2 ? 12000 : -12000;
            mix.wave.push_back(v);
            mix.wave.push_back(v);
        }
        mix.wavePos = mix.wave.size();
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        // The player's clock is the samples rendered, not a timer thread.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        mix.synth = new_fluid_synth(settings);
        fluid_synth_sfload(mix.synth, "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
        // Set up now, started by the fill once asked for.
        mix.player = new_fluid_player(mix.synth);
        fluid_player_add(mix.player, PULZAN_DATA_DIR "/Pulzan32.mid");
        fluid_player_set_loop(mix.player, -1);
        const bool started = server.Start() && server.Record();
        host::pulse::Buffer buffer{tlength, minreq};
        if (const char* shm = std::getenv("PROBE_SHM"); shm != nullptr && shm[0] == '1') {
            buffer.shareMemory = true;
        } else if (const char* noShm = std::getenv("PROBE_NOSHM");
                   noShm != nullptr && noShm[0] == '1') {
            // The data over the socket through client.conf instead.
            std::ofstream(dir / "client-noshm.conf") << "autospawn = no\nenable-shm = no\n";
            ::setenv("PULSE_CLIENTCONFIG", (dir / "client-noshm.conf").c_str(), 1);
            buffer.shareMemory = true;
        }
        if (const char* prebuf = std::getenv("PROBE_PREBUF")) {
            buffer.start = static_cast<std::uint32_t>(std::atoi(prebuf));
        }
        if (const char* adjust = std::getenv("PROBE_ADJUST")) {
            buffer.adjust = adjust[0] == '1';
        }
        if (!started || !host::pulse::Open("probe", Fill, &mix, buffer)) {
            std::fprintf(stderr, "no server or stream\n%s", server.Log().c_str());
        } else {
            const host::pulse::Buffer got = host::pulse::Granted();
            std::fprintf(stderr, "buffer: tlength %u minreq %u prebuf %u (frames)\n", got.target,
                         got.request, got.start);
            const fs::path recording = dir / "monitor1.raw";
            std::mt19937 random(12345);
            std::uniform_int_distribution<int> jitter(0, 40);
            // From the wave's call to its first samples at the sink; `begin`
            // is run at the call.
            const auto trial = [&](const auto& begin) {
                const std::size_t from = ReadSamples(recording).size();
                const auto start = Clock::now();
                mix.waveWanted = true;
                begin();
                while (Clock::now() - start < std::chrono::seconds(3)) {
                    const pulse_test::Samples s = ReadSamples(recording);
                    if (s.size() > from && pulse_test::FirstAudible(s, from) < s.size()) {
                        return std::chrono::duration<double, std::milli>(Clock::now() - start)
                            .count();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return -1.0;
            };
            std::vector<double> warm, rested;
            double corkedWakeups = -1;
            for (int k = 0; k < trials; ++k) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300 + jitter(random)));
                warm.push_back(trial([] {}));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                host::pulse::Rest();
                if (k == 0) {
                    // Nothing plays: what a corked stream costs.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    const auto before = perf::SwitchesByThread();
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    corkedWakeups =
                        perf::SwitchesPerSecond(before, perf::SwitchesByThread(), 2.0).all;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100 + jitter(random)));
                rested.push_back(trial([] { host::pulse::Wake(); }));
            }
            server.StopRecording();
            mix.tuneWanted.store(true, std::memory_order_release);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const auto before = perf::SwitchesByThread();
            const long requestsBefore = mix.requests.load();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const perf::Rates wakeups =
                perf::SwitchesPerSecond(before, perf::SwitchesByThread(), 5.0);
            const double requests = static_cast<double>(mix.requests.load() - requestsBefore) / 5;
            std::printf(
                "warm_median_ms %.1f warm_p90_ms %.1f rest_median_ms %.1f rest_p90_ms %.1f "
                "wakeups_corked %.1f wakeups_tune %.1f waits_tune %.1f requests_a_second %.1f\n",
                Percentile(warm, 0.5), Percentile(warm, 0.9), Percentile(rested, 0.5),
                Percentile(rested, 0.9), corkedWakeups, wakeups.all, wakeups.voluntary, requests);
            status = 0;
        }
        host::pulse::Close();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::fflush(nullptr);
    ::_exit(status);
}
