// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a sound takes from the call that starts it to its first samples
// handed to the audio device, in process, through SDL's disk audio driver
// (which takes each buffer at the pace of real playback).
//
//     pulzan_sound_latency [TRIALS]
//
// The mixer's listener sees every buffer just after the mixer filled it,
// as it goes to the device; a trial starts the clock right before the call and stops it at the
// first buffer that holds the new sound. Trials start at random moments, so
// that they fall at every point of the buffer's period. Four series:
//     first   a wave file played for the first time (read and decoded)
//     again   the same wave file played again
//     landing a piece landing in the rules (MoveDown), whose landing sound
//             goes through the host's wave call to the same sound code
//     tune    the play command of the tune, to its first notes
// Prints one line: "buffer_frames N rate R period_ms P" and, for each series,
// "<series>_median_ms M <series>_p90_ms Q".
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/options.h"
#include "host/scripted_host.h"
#include "host/sdl/audio.h"
#include "host/sdl/mixer.h"
#include "host/sdl/sdl_library_testing.h"
#include "support/level_wave.h"
#include "tests/game/rules_support.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<bool> armed{false};
std::atomic<std::int64_t> heardAt{0};  // steady clock, nanoseconds
std::atomic<int> silentBuffers{0};
std::atomic<int> bufferFrames{0};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Runs on the audio thread for every buffer, after mixing.
void PostMix(const std::int16_t* s, std::size_t frames) {
    bufferFrames = static_cast<int>(frames);
    bool audible = false;
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        if (std::abs(s[i]) > 64) {
            audible = true;
            break;
        }
    }
    silentBuffers = audible ? 0 : silentBuffers + 1;
    if (audible && armed.exchange(false)) {
        heardAt = Now();
    }
}

// A short wave as loud as a game sound.
void WriteWave(const fs::path& path, double seconds) {
    wave_test::WriteLevelWave(path, 6000, seconds);
}

// Waits until the device has gone quiet for a few buffers, then a random
// part of a buffer's period more.
void QuietThenRandomPause(std::mt19937& rng) {
    const auto start = Clock::now();
    while (silentBuffers < 3 && Clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::uniform_int_distribution<int> us(0, 50000);
    std::this_thread::sleep_for(std::chrono::microseconds(us(rng)));
}

// Milliseconds from the start of `call` to the first buffer that holds sound;
// negative when nothing was heard within two seconds.
double Trial(const std::function<void()>& call) {
    heardAt = 0;
    const std::int64_t start = Now();
    armed = true;
    call();
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (heardAt == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    armed = false;
    return heardAt == 0 ? -1.0 : static_cast<double>(heardAt - start) / 1e6;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
}

// The scripted host, except that its wave call really sounds.
class SoundingHost : public host::ScriptedHost {
  public:
    void SndPlaySound(const std::string& path, unsigned flags) override {
        ScriptedHost::SndPlaySound(path, flags);
        host::sdl::PlayWave(path);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
    const fs::path dir = fs::temp_directory_path() / ("pulzan-latency-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

    // The first sound has the libraries loaded and the device opened; then
    // the mixer is listened to.
    WriteWave(dir / "warm.wav", 0.02);
    host::sdl::PlayWave((dir / "warm.wav").string());
    host::sdl::WaitForDeviceForTesting();  // opened in the background
    if (host::sdl::AudioDriverForTesting().empty()) {
        std::fprintf(stderr, "pulzan_sound_latency: no sound device could be opened\n");
        return 1;
    }
    host::sdl::mixer::SetListenerForTesting(PostMix);
    const int rate = host::sdl::mixer::kRate;

    std::mt19937 rng(12345);
    std::vector<double> first, again, landing, tune;
    auto record = [](std::vector<double>& into, double ms) {
        if (ms >= 0) {
            into.push_back(ms);
        }
    };
    for (int k = 0; k < trials; ++k) {
        const fs::path fresh = dir / ("first" + std::to_string(k) + ".wav");
        WriteWave(fresh, 0.02);
        QuietThenRandomPause(rng);
        record(first, Trial([&] { host::sdl::PlayWave(fresh.string()); }));
    }
    WriteWave(dir / "again.wav", 0.02);
    host::sdl::PlayWave((dir / "again.wav").string());
    for (int k = 0; k < trials; ++k) {
        QuietThenRandomPause(rng);
        record(again, Trial([&] { host::sdl::PlayWave((dir / "again.wav").string()); }));
    }

    // A piece just above the floor: the next fall step lands it, and the
    // rules play the landing sound from the program's directory.
    SoundingHost h;
    h.appPath = PULZAN_DATA_DIR;
    host::Set(&h);
    for (int k = 0; k < trials; ++k) {
        game::ResetModule();
        rules_test::UseHostHandles(h);
        game::PlaySounds = true;
        rules_test::Place(7, 1, 5, game::kRows - 1);
        game::PrevGame = game::Game;
        QuietThenRandomPause(rng);
        record(landing, Trial([] { game::MoveDown(); }));
        h.ClearLog();
    }
    host::Set(nullptr);

    const std::string tunePath = std::string(PULZAN_DATA_DIR) + "/Pulzan32.mid";
    for (int k = 0; k < std::min(trials, 11); ++k) {
        host::sdl::SendMusicCommand("close " + tunePath);
        QuietThenRandomPause(rng);
        record(tune, Trial([&] { host::sdl::SendMusicCommand("play " + tunePath); }));
    }
    host::sdl::SendMusicCommand("close " + tunePath);
    host::sdl::Shutdown();
    fs::remove_all(dir);

    const int frames = bufferFrames;
    std::printf("buffer_frames %d rate %d period_ms %.2f", frames, rate, 1000.0 * frames / rate);
    const std::pair<const char*, const std::vector<double>*> series[] = {
        {"first", &first}, {"again", &again}, {"landing", &landing}, {"tune", &tune}};
    for (const auto& [name, v] : series) {
        if (v->empty()) {
            std::printf(" %s_median_ms - %s_p90_ms -", name, name);
        } else {
            std::printf(" %s_median_ms %.2f %s_p90_ms %.2f", name, Quantile(*v, 0.5), name,
                        Quantile(*v, 0.9));
        }
    }
    std::printf("\n");
    return 0;
}
