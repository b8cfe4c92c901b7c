// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's music and sounds through the platform's sound code, in process,
// on SDL's disk audio driver, for three measurements:
//     pulzan_music_probe margin SECONDS
//         the tune plays with the row-clear sound over it every second; the
//         mixer's listener times each buffer. Prints the process's
//         threads before any sound and while the tune plays, the time each
//         buffer kept the audio thread from its sleep (the gap between two
//         buffers less the driver's pause of one period: mixing, the
//         synthesizer and any wait for a core), its largest and 99th
//         percentile, the audio thread's CPU per buffer, the buffers that took
//         longer than a period (which on a real device would run it dry), and
//         the process's CPU time.
//     pulzan_music_probe restart [PERIOD]
//         plays the tune as the game does, at the pace of playback: open and
//         play, and play again PERIOD seconds later (150, the game's), then
//         five seconds more. Prints, in seconds of sound from the first play,
//         its first audible sample and the second play; the silence at that
//         play, and the tune's own longest rest from a second before it.
//     pulzan_music_probe reopen N
//         N rounds of a game's sounds: a wave, open and play of the tune, a
//         wave, close, and the device's rest. Prints resident memory and the
//         heap in use after round 1, 5 and N.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/audio.h"
#include "host/sdl/mixer.h"
#include "host/sdl/sdl_library_testing.h"
#include "support/audio_thread.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kData = PULZAN_DATA_DIR;
const std::string kTune = kData + "/Pulzan32.mid";

using host::sdl::mixer::SetListenerForTesting;

double Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double ProcessCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The process's threads by name: "name xcount ...".
std::string Threads() {
    std::map<std::string, int> names;
    for (const auto& t : fs::directory_iterator("/proc/self/task")) {
        std::ifstream in(t.path() / "comm");
        std::string name;
        std::getline(in, name);
        ++names[name];
    }
    std::string out;
    int total = 0;
    for (const auto& [name, n] : names) {
        out += (out.empty() ? "" : ",") + name + "x" + std::to_string(n);
        total += n;
    }
    return std::to_string(total) + " " + out;
}

long StatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(std::strlen(key)));
        }
    }
    return -1;
}

// Opens the device through the sound code: false when none opened.
bool OpenMixer() {
    host::sdl::PlayWave(kData + "/Sound4.wav");
    host::sdl::WaitForDeviceForTesting();
    return !host::sdl::AudioDriverForTesting().empty();
}

// --- margin ---------------------------------------------------------------
std::mutex timesMutex;
std::vector<double> used, cpu;  // per buffer, seconds
double lastAt = 0, lastCpu = 0, period = 0;

void TimeBuffer(const std::int16_t*, std::size_t frames) {
    const double t = Now(), c = ThreadCpu();
    if (period == 0) {
        period = static_cast<double>(frames) / host::sdl::mixer::kRate;
    }
    std::lock_guard lock(timesMutex);
    if (lastAt != 0) {
        // The driver's pause may end a hair early: no negative times.
        used.push_back(std::max(0.0, t - lastAt - period));
        cpu.push_back(c - lastCpu);
    }
    lastAt = t;
    lastCpu = c;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
}

int Margin(double seconds) {
    const std::string before = Threads();
    if (!OpenMixer()) {
        std::fprintf(stderr, "pulzan_music_probe: no sound device\n");
        return 1;
    }
    host::sdl::SendMusicCommand("open " + kTune);
    host::sdl::SendMusicCommand("play " + kTune);
    const auto playing = Clock::now() + std::chrono::seconds(10);
    while (!host::sdl::mixer::TunePlaying() && Clock::now() < playing) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SetListenerForTesting(TimeBuffer);
    const double cpu0 = ProcessCpu(), wall0 = Now();
    std::string during;
    for (int s = 0; s < static_cast<int>(seconds); ++s) {
        host::sdl::PlayWave(kData + "/Sound1.wav");  // a row cleared
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (s == 1) {
            during = Threads();
        }
    }
    SetListenerForTesting(nullptr);
    const double cpuUsed = ProcessCpu() - cpu0, wall = Now() - wall0;
    host::sdl::SendMusicCommand("close " + kTune);
    host::sdl::Shutdown();
    std::lock_guard lock(timesMutex);
    const auto over = std::count_if(used.begin(), used.end(), [](double u) { return u > period; });
    std::printf(
        "threads_before %s threads_playing %s buffers %zu period_ms %.2f used_max_ms %.2f "
        "used_p99_ms %.2f used_median_ms %.2f cpu_max_ms %.2f cpu_median_ms %.2f over_period %ld "
        "process_cpu_s %.2f wall_s %.2f\n",
        before.c_str(), during.c_str(), used.size(), period * 1e3, Quantile(used, 1.0) * 1e3,
        Quantile(used, 0.99) * 1e3, Quantile(used, 0.5) * 1e3, Quantile(cpu, 1.0) * 1e3,
        Quantile(cpu, 0.5) * 1e3, static_cast<long>(over), cpuUsed, wall);
    return 0;
}

// --- restart --------------------------------------------------------------
std::atomic<long> frames{0}, firstAudible{-1}, lastAudible{-1};
std::atomic<bool> listening{false};
// Every silence of more than a few milliseconds between two sounds, as
// (first silent frame, frame of the next sound); only the hook appends, and
// it is read once the hook is gone.
std::vector<std::pair<long, long>> silences;

void ListenToTune(const std::int16_t* s, std::size_t count) {
    if (!listening) {
        return;
    }
    const long at = frames;
    for (std::size_t i = 0; i < 2 * count; ++i) {
        if (std::abs(s[i]) > 64) {
            const long f = at + static_cast<long>(i / 2);
            if (firstAudible < 0) {
                firstAudible = f;
            } else if (f - lastAudible > 200) {
                silences.emplace_back(lastAudible + 1, f);
            }
            lastAudible = f;
        }
    }
    frames += static_cast<long>(count);
}

// Plays the tune as the game does, at the pace of playback: open and play,
// and play again after `period` seconds by the steady clock; listens for
// five seconds more.
int Restart(double period) {
    if (!OpenMixer()) {
        std::fprintf(stderr, "pulzan_music_probe: no sound device\n");
        return 1;
    }
    const int rate = host::sdl::mixer::kRate;
    host::sdl::SendMusicCommand("open " + kTune);
    std::this_thread::sleep_for(std::chrono::seconds(2));  // loaded, the wave long over
    silences.reserve(100000);
    SetListenerForTesting(ListenToTune);
    listening = true;
    const auto start = Clock::now();
    host::sdl::SendMusicCommand("play " + kTune);
    std::this_thread::sleep_until(start + std::chrono::duration<double>(period));
    const long restart = frames.load();
    host::sdl::SendMusicCommand("play " + kTune);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    SetListenerForTesting(nullptr);
    host::sdl::SendMusicCommand("close " + kTune);
    host::sdl::Shutdown();
    // The silence at the restart: one that begins within a few buffers of
    // the second play (the mixer halts the tune and starts it again in the
    // next buffer it fills), or one still going on at the end. And, for
    // comparison, the tune's own longest rest from a second before that play.
    const long slack = 4 * 1024;
    long atRestart = 0, longest = 0;
    for (const auto& [from, to] : silences) {
        if (from >= restart - slack && from <= restart + slack) {
            atRestart = std::max(atRestart, to - from);
        }
        if (to >= restart - rate) {
            longest = std::max(longest, to - from);
        }
    }
    const bool open = frames - lastAudible > 200;
    if (open) {
        atRestart = std::max(atRestart, frames - lastAudible - 1);
    }
    const auto sec = [rate](long f) { return static_cast<double>(f) / rate; };
    std::printf("first_audible_s %.3f restart_s %.3f silence_ms %.1f longest_rest_ms %.1f%s\n",
                sec(firstAudible), sec(restart), sec(atRestart) * 1e3, sec(longest) * 1e3,
                open ? " still_silent_at_end 1" : "");
    return 0;
}

// --- reopen ---------------------------------------------------------------
int Reopen(int rounds) {
    host::sdl::SetIdleBeforeRestForTesting(200);
    for (int r = 1; r <= rounds; ++r) {
        host::sdl::PlayWave(kData + "/Sound4.wav");
        host::sdl::SendMusicCommand("open " + kTune);
        host::sdl::SendMusicCommand("play " + kTune);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        host::sdl::PlayWave(kData + "/Sound2.wav");
        host::sdl::SendMusicCommand("close " + kTune);
        host::sdl::WaitForDeviceForTesting();
        for (int k = 0; k < 400 && SdlAudioThreadRuns(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (r == 1 || r == 5 || r == rounds) {
            std::printf("round %d rss_kib %ld heap_kib %zu\n", r, StatusKiB("VmRSS:"),
                        mallinfo2().uordblks / 1024);
        }
    }
    host::sdl::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "disk", 0);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "margin") {
        return Margin(argc > 2 ? std::atof(argv[2]) : 20);
    }
    if (mode == "restart") {
        return Restart(argc > 2 ? std::atof(argv[2]) : 150);
    }
    if (mode == "reopen") {
        return Reopen(argc > 2 ? std::max(6, std::atoi(argv[2])) : 60);
    }
    std::fprintf(stderr,
                 "usage: pulzan_music_probe margin [SECONDS] | restart [PERIOD] | reopen [N]\n");
    return 2;
}
