// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What an output of the game's own to the sound server would cost and give:
// libpulse's asynchronous API on a threaded mainloop, the tune rendered by
// libfluidsynth's MIDI player in the write callback and a wave added over
// it there, against a private server of either kind (support/pulse_server.h).
// Measures a wave's way from its call to its first samples at the sink, and
// each thread's wake-ups a second while the tune plays.
//
//     pulzan_pulse_output_probe pulseaudio|pipewire [TLENGTH_FRAMES [MINREQ_FRAMES [TRIALS]]]
//
// Prints "warm_median_ms M warm_p90_ms Q rest_median_ms M rest_p90_ms Q wakeups_corked C
// wakeups_tune W waits_tune V requests_a_second R" (a rest: the stream corked and flushed);
// each thread's share on the error stream. PROBE_ADJUST=1 asks for PA_STREAM_ADJUST_LATENCY,
// PROBE_NOSHM=1 for the data over the socket (client.conf enable-shm = no), PROBE_NICE=N
// for the mainloop thread at that niceness, PROBE_PREBUF=FRAMES the frames the server waits
// for before it plays, PROBE_NOFLUSH=1 a rest that keeps the queue.
#include <fluidsynth.h>
#include <pulse/pulseaudio.h>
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

#include "support/pulse_server.h"
#include "thread_switches.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100;
constexpr int kMixLevel = 80;  // out of 128, as the game mixes

struct Output {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::vector<std::int16_t> wave;  // stereo
    std::atomic<bool> waveWanted{false};
    std::size_t wavePos = SIZE_MAX;
    std::atomic<long> requests{0};
    std::vector<std::int16_t> buffer;
};

std::int16_t Saturate(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// On the mainloop's thread: the server wants `bytes` more.
void Write(pa_stream* s, size_t bytes, void* data) {
    auto& out = *static_cast<Output*>(data);
    if (out.requests.fetch_add(1, std::memory_order_relaxed) == 0) {
        // PROBE_NICE=N: the mainloop's thread at that niceness, as a game's
        // sound thread would ask to be (SDL raises its audio thread's).
        if (const char* nice = std::getenv("PROBE_NICE")) {
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), std::atoi(nice));
        }
    }
    const std::size_t frames = bytes / 4;
    out.buffer.assign(frames * 2, 0);
    if (out.synth != nullptr) {
        fluid_synth_write_s16(out.synth, static_cast<int>(frames), out.buffer.data(), 0, 2,
                              out.buffer.data(), 1, 2);
    }
    if (out.waveWanted.exchange(false)) {
        out.wavePos = 0;
    }
    for (std::size_t i = 0; i < out.buffer.size(); ++i) {
        int v = out.buffer[i] * kMixLevel / 128;
        if (out.wavePos < out.wave.size()) {
            v += out.wave[out.wavePos++] * kMixLevel / 128;
        }
        out.buffer[i] = Saturate(v);
    }
    pa_stream_write(s, out.buffer.data(), out.buffer.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
}

void Signal(pa_context*, void* data) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(data), 0);
}
void StreamSignal(pa_stream*, void* data) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(data), 0);
}

bool Open(Output& out, std::uint32_t tlengthFrames, std::uint32_t minreqFrames) {
    out.loop = pa_threaded_mainloop_new();
    out.context = pa_context_new(pa_threaded_mainloop_get_api(out.loop), "probe");
    pa_context_set_state_callback(out.context, Signal, out.loop);
    pa_threaded_mainloop_lock(out.loop);
    pa_threaded_mainloop_start(out.loop);
    pa_context_connect(out.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    for (;;) {
        const pa_context_state_t st = pa_context_get_state(out.context);
        if (st == PA_CONTEXT_READY) {
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(st)) {
            pa_threaded_mainloop_unlock(out.loop);
            return false;
        }
        pa_threaded_mainloop_wait(out.loop);
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
    out.stream = pa_stream_new(out.context, "probe", &format, nullptr);
    pa_stream_set_state_callback(out.stream, StreamSignal, out.loop);
    pa_stream_set_write_callback(out.stream, Write, &out);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = tlengthFrames * 4;
    const char* prebuf = std::getenv("PROBE_PREBUF");
    attr.prebuf = prebuf != nullptr ? static_cast<std::uint32_t>(std::atoi(prebuf)) * 4
                                    : static_cast<std::uint32_t>(-1);
    attr.minreq = minreqFrames * 4;
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const char* adjust = std::getenv("PROBE_ADJUST");
    const auto flags = static_cast<pa_stream_flags_t>(
        adjust != nullptr && adjust[0] == '1' ? PA_STREAM_ADJUST_LATENCY : PA_STREAM_NOFLAGS);
    pa_stream_connect_playback(out.stream, nullptr, &attr, flags, nullptr, nullptr);
    for (;;) {
        const pa_stream_state_t st = pa_stream_get_state(out.stream);
        if (st == PA_STREAM_READY) {
            break;
        }
        if (!PA_STREAM_IS_GOOD(st)) {
            pa_threaded_mainloop_unlock(out.loop);
            return false;
        }
        pa_threaded_mainloop_wait(out.loop);
    }
    const pa_buffer_attr* got = pa_stream_get_buffer_attr(out.stream);
    std::fprintf(stderr, "buffer: tlength %u minreq %u prebuf %u maxlength %u (frames)\n",
                 got->tlength / 4, got->minreq / 4, got->prebuf / 4, got->maxlength / 4);
    pa_threaded_mainloop_unlock(out.loop);
    return true;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    const std::uint32_t tlength = argc > 2 ? std::atoi(argv[2]) : 1024;
    const std::uint32_t minreq = argc > 3 ? std::atoi(argv[3]) : 683;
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
        Output out;
        // A wave of a fifth of a second, a loud square.
        for (int i = 0; i < kRate / 5; ++i) {
            const std::int16_t v = (i / 50) % 2 ? 12000 : -12000;
            out.wave.push_back(v);
            out.wave.push_back(v);
        }
        out.wavePos = out.wave.size();
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        // The player's clock is the samples rendered, not a timer thread.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        out.synth = new_fluid_synth(settings);
        fluid_synth_sfload(out.synth, "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
        const bool started = server.Start() && server.Record();
        if (const char* noShm = std::getenv("PROBE_NOSHM"); noShm != nullptr && noShm[0] == '1') {
            // Data over the socket, not a shared ring with its own signals.
            std::ofstream(dir / "client-noshm.conf") << "autospawn = no\nenable-shm = no\n";
            ::setenv("PULSE_CLIENTCONFIG", (dir / "client-noshm.conf").c_str(), 1);
        }
        if (!started || !Open(out, tlength, minreq)) {
            std::fprintf(stderr, "no server or stream\n%s", server.Log().c_str());
        } else {
            const fs::path recording = dir / "monitor1.raw";
            std::mt19937 random(12345);
            std::uniform_int_distribution<int> jitter(0, 40);
            // From the wave's call to its first samples at the sink; `start`
            // is run at the call, under the mainloop's lock.
            const auto trial = [&](const auto& begin) {
                const std::size_t from = ReadSamples(recording).size();
                const auto start = Clock::now();
                pa_threaded_mainloop_lock(out.loop);
                out.waveWanted = true;
                begin();
                pa_threaded_mainloop_unlock(out.loop);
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
            // A rest: the stream corked and its queue dropped, so that what
            // comes after it is not held behind old silence.
            const auto rest = [&] {
                pa_threaded_mainloop_lock(out.loop);
                pa_operation_unref(pa_stream_cork(out.stream, 1, nullptr, nullptr));
                if (std::getenv("PROBE_NOFLUSH") == nullptr) {
                    pa_operation_unref(pa_stream_flush(out.stream, nullptr, nullptr));
                }
                pa_threaded_mainloop_unlock(out.loop);
            };
            std::vector<double> warm, rested;
            double corkedWakeups = -1;
            for (int k = 0; k < trials; ++k) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300 + jitter(random)));
                warm.push_back(trial([] {}));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                rest();
                if (k == 0) {
                    // Nothing plays: what a corked stream costs.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    const auto before = perf::SwitchesByThread();
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    corkedWakeups =
                        perf::SwitchesPerSecond(before, perf::SwitchesByThread(), 2.0).all;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100 + jitter(random)));
                rested.push_back(trial(
                    [&] { pa_operation_unref(pa_stream_cork(out.stream, 0, nullptr, nullptr)); }));
            }
            server.StopRecording();
            out.player = new_fluid_player(out.synth);
            pa_threaded_mainloop_lock(out.loop);
            fluid_player_add(out.player, PULZAN_DATA_DIR "/Pulzan32.mid");
            fluid_player_set_loop(out.player, -1);
            fluid_player_play(out.player);
            pa_threaded_mainloop_unlock(out.loop);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const auto before = perf::SwitchesByThread();
            const long requestsBefore = out.requests.load();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const perf::Rates wakeups =
                perf::SwitchesPerSecond(before, perf::SwitchesByThread(), 5.0);
            const double requests = static_cast<double>(out.requests.load() - requestsBefore) / 5;
            std::printf(
                "warm_median_ms %.1f warm_p90_ms %.1f rest_median_ms %.1f rest_p90_ms %.1f "
                "wakeups_corked %.1f wakeups_tune %.1f waits_tune %.1f requests_a_second %.1f\n",
                Percentile(warm, 0.5), Percentile(warm, 0.9), Percentile(rested, 0.5),
                Percentile(rested, 0.9), corkedWakeups, wakeups.all, wakeups.voluntary, requests);
            status = 0;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::fflush(nullptr);
    ::_exit(status);
}
