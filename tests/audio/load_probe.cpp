// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the sound calls in a fresh process and reports, through its exit
// status, which sound libraries it has mapped (from /proc/self/maps):
//     audio_load_probe first-sound WAVE
//         none before any sound, not even after music commands that play
//         nothing; all of them once WAVE has been played, and SIGINT and
//         SIGTERM still end the process as by default. Exit 0 when so.
//     audio_load_probe held WAVE
//         WAVE played while the sound is held for the first frame: none of
//         them while held, all of them once the frame is shown. Exit 0
//         when so.
//     audio_load_probe missing SONAME WAVE TUNE
//         SDL2 and FluidSynth are looked for under SONAME; every call must
//         go on quietly and SDL2 must stay unloaded. Exit 0 when so.
//     audio_load_probe slow-load SLOWLIB DIR WAVE TUNE
//         the sound library is SLOWLIB (slow_library.cpp), whose loading
//         waits for the file DIR/gate; the sound calls must return while it
//         loads, before it writes DIR/loaded. Exit 0 when so.
//     audio_load_probe gated STEP SLOWLIB DIR WAVE TUNE
//         SLOWLIB (slow_library.cpp) stands for the sound library and for
//         SDL, its step STEP shut and every other one open; once STEP is
//         reached, every sound and music command and the pads' start, read
//         and stop must return while it stays shut, and so must the
//         shutdown, after which the process ends at once, as the game does;
//         and every call into SLOWLIB must have come from one thread, not
//         the main one. Exit 0 when so.
//     audio_load_probe memory-after-tune WAVE TUNE MS
//         plays WAVE as start-up does, opens and plays TUNE MS milliseconds
//         after the device opened (the sound font is brought in by the
//         warm-up a second after it, or by the tune before that), closes it
//         as a game's end does, and prints the resident memory in KiB.
//     audio_load_probe huge-files WAVE TUNE
//         plays WAVE as start-up does and opens and plays TUNE as two
//         games do; the process's peak memory must stay far below the
//         files' size. Exit 0 when so.
//     audio_load_probe stopped-server WAVE TUNE GO OPEN
//         plays WAVE on the sound server the environment names, through
//         the program's own output to it, as the game does, writes the
//         file OPEN once its device is open, waits for the file GO (the
//         test stops the server meanwhile), then makes every sound and
//         music call and shuts the sound down, as a close does, and ends at
//         once. Exit 0 when it gets there.
// What was wrong goes to standard error.
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/sdl/audio.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/sdl_library_testing.h"
#include "support/file_helpers.h"
#include "ui/qt/server_output.h"

namespace {

constexpr const char* kLibraries[] = {"libSDL2-2.0.so", "libfluidsynth.so", "libasound.so"};

// True when every library's mapping is as `mapped` says.
bool Check(bool mapped, const char* when) {
    const std::string maps = ReadFile("/proc/self/maps");
    bool ok = true;
    for (const char* lib : kLibraries) {
        if ((maps.find(lib) != std::string::npos) != mapped) {
            std::fprintf(stderr, "%s %s: %s\n", lib, mapped ? "not mapped" : "mapped", when);
            ok = false;
        }
    }
    return ok;
}

// True when neither SIGINT nor SIGTERM has a handler.
bool SignalsEndTheProcess() {
    bool ok = true;
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) {
            std::fprintf(stderr, "signal %d has a handler after the first sound\n", sig);
            ok = false;
        }
    }
    return ok;
}

// A figure of /proc/self/status in KiB ("VmHWM:", the peak resident memory;
// "VmRSS:", the resident memory now).
long StatusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

// Waits for `file` to appear; false after ten seconds without it.
bool Appears(const std::filesystem::path& file) {
    for (int k = 0; k < 1000; ++k) {
        if (std::filesystem::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Every call of the window thread into the sound and the pads, once each.
void EveryCall(QCoreApplication& app, const std::string& wave, const std::string& tune,
               const std::string& mappings) {
    host::sdl::PlayWave(wave);
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("play " + tune);
    host::sdl::PlayWave(wave);
    host::sdl::SendMusicCommand("close " + tune);
    host::sdl::HoldUntilFirstFrame();
    host::sdl::FirstFrameShown();
    (void)host::sdl::AwaitingFirstFrameForTesting();
    host::sdl::pad::Start([](int) {}, mappings);
    app.processEvents();
    (void)host::sdl::pad::Watched();
    host::sdl::pad::Stop();
    host::sdl::pad::Start([](int) {}, mappings);
    app.processEvents();
}

int Gated(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string step = argv[2];
    const fs::path dir = argv[4];
    const std::string wave = argv[5], tune = argv[6];
    for (const char* other : {"load", "init", "open", "close", "tune", "mappings"}) {
        if (other != step) {
            std::ofstream(dir / ("open-" + std::string(other))) << "open\n";
        }
    }
    ::setenv("PULZAN_SLOW_LIBRARY_DIR", dir.c_str(), 1);
    host::sdl::SetSoundLibraryForTesting(argv[3]);
    host::sdl::SetPadLibraryForTesting(argv[3]);
    // A device node whose capabilities cannot be read: SDL is started for it.
    fs::create_directories(dir / "dev/input");
    std::ofstream(dir / "dev/input/event0").put('\0');
    host::sdl::pad::SetDirectoriesForTesting((dir / "dev/input").c_str(), (dir / "sys").c_str());
    const std::string mappings = (dir / "mappings.txt").string();
    std::ofstream(mappings) << "03000000de2800000112000001000000,Mandu,a:b0,platform:Linux,\n";
    QCoreApplication app(argc, argv);

    // Into the step: the device closes as soon as nothing plays.
    host::sdl::SetIdleBeforeRestForTesting(0);
    if (step == "mappings") {
        host::sdl::pad::Start([](int) {}, mappings);
    } else {
        host::sdl::PlayWave(wave);
        host::sdl::SendMusicCommand("open " + tune);
    }
    if (!Appears(dir / (step + ".reached"))) {
        std::fprintf(stderr, "%s never reached\n", step.c_str());
        return 1;
    }
    bool ok = true;
    EveryCall(app, wave, tune, mappings);
    if (fs::exists(dir / (step + ".passed"))) {
        std::fprintf(stderr, "the calls waited for %s\n", step.c_str());
        ok = false;
    }
    host::sdl::pad::Stop();
    host::sdl::Shutdown();
    if (fs::exists(dir / (step + ".passed"))) {
        std::fprintf(stderr, "the shutdown waited for %s\n", step.c_str());
        ok = false;
    }
    // Every call into the libraries came from the one platform thread.
    for (const char* wrong : {"main-thread-call", "second-thread-call"}) {
        if (fs::exists(dir / wrong)) {
            std::fprintf(stderr, "%s: %s\n", wrong, ReadFile(dir / wrong).c_str());
            ok = false;
        }
    }
    std::fflush(nullptr);
    // As the game ends: at once, whatever the platform thread is doing.
    ::_exit(ok ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // On a sound server, as the program plays: through its own output.
    if (mode == "stopped-server") {
        ui::qt::UseTheServersOwnOutput();
    }
    if (mode == "first-sound" && argc == 3) {
        bool ok = Check(false, "at start");
        host::sdl::SendMusicCommand("open /nonexistent/tune.mid");
        host::sdl::SendMusicCommand("close /nonexistent/tune.mid");
        ok = Check(false, "after music commands that play nothing") && ok;
        host::sdl::PlayWave(argv[2]);
        host::sdl::WaitForDeviceForTesting();  // the libraries load in the background
        ok = Check(true, "after the first sound") && ok;
        ok = SignalsEndTheProcess() && ok;
        host::sdl::Shutdown();
        return ok ? 0 : 1;
    }
    if (mode == "held" && argc == 3) {
        host::sdl::HoldUntilFirstFrame();
        host::sdl::PlayWave(argv[2]);
        // Long enough for the platform thread to have loaded them, were it not held.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bool ok = Check(false, "while held for the first frame");
        host::sdl::FirstFrameShown();
        host::sdl::WaitForDeviceForTesting();
        ok = Check(true, "once the first frame is shown") && ok;
        host::sdl::Shutdown();
        return ok ? 0 : 1;
    }
    if (mode == "missing" && argc == 5) {
        host::sdl::SetSoundLibraryForTesting(argv[2]);
        const std::string tune = argv[4];
        for (int k = 0; k < 2; ++k) {
            host::sdl::PlayWave(argv[3]);
            host::sdl::SendMusicCommand("open " + tune);
            host::sdl::SendMusicCommand("play " + tune);
            host::sdl::SendMusicCommand("close " + tune);
        }
        host::sdl::Shutdown();
        host::sdl::PlayWave(argv[3]);  // tried afresh after a shutdown: still nothing
        host::sdl::Shutdown();
        if (ReadFile("/proc/self/maps").find(kLibraries[0]) != std::string::npos) {
            std::fprintf(stderr, "SDL2 mapped\n");
            return 1;
        }
        return 0;
    }
    if (mode == "slow-load" && argc == 6) {
        namespace fs = std::filesystem;
        const fs::path dir = argv[3];
        const std::string tune = argv[5];
        ::setenv("PULZAN_SLOW_LIBRARY_DIR", dir.c_str(), 1);
        host::sdl::SetSoundLibraryForTesting(argv[2]);
        host::sdl::PlayWave(argv[4]);
        host::sdl::PlayWave(argv[4]);
        host::sdl::SendMusicCommand("open " + tune);
        host::sdl::SendMusicCommand("play " + tune);
        const bool returned = !fs::exists(dir / "loaded");
        if (!returned) {
            std::fprintf(stderr, "the sound calls waited for the library to load\n");
        }
        std::ofstream(dir / "gate") << "open\n";
        host::sdl::Shutdown();
        return returned ? 0 : 1;
    }
    if (mode == "memory-after-tune" && argc == 5) {
        const std::string tune = argv[3];
        host::sdl::SetIdleBeforeRestForTesting(3600 * 1000);
        host::sdl::PlayWave(argv[2]);
        host::sdl::WaitForDeviceForTesting();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[4])));
        host::sdl::SendMusicCommand("open " + tune);
        host::sdl::SendMusicCommand("play " + tune);
        host::sdl::SendMusicCommand("close " + tune);
        // Every command so far has been carried out once a wave played after
        // them has its device.
        host::sdl::PlayWave(argv[2]);
        host::sdl::WaitForDeviceForTesting();
        std::printf("%ld\n", StatusKiB("VmRSS:"));
        std::fflush(nullptr);
        ::_exit(0);
    }
    if (mode == "gated" && argc == 7) {
        return Gated(argc, argv);
    }
    if (mode == "huge-files" && argc == 4) {
        const std::string tune = argv[3];
        host::sdl::PlayWave(argv[2]);
        for (int game = 0; game < 2; ++game) {
            host::sdl::SendMusicCommand("open " + tune);
            host::sdl::SendMusicCommand("play " + tune);
            host::sdl::PlayWave(argv[2]);
            host::sdl::SendMusicCommand("close " + tune);
        }
        host::sdl::Shutdown();  // waits for any load in the background
        const long peak = StatusKiB("VmHWM:");
        if (peak < 0 || peak > 256 * 1024) {
            std::fprintf(stderr, "peak memory %ld KiB\n", peak);
            return 1;
        }
        return 0;
    }
    if (mode == "stopped-server" && argc == 6) {
        const std::string wave = argv[2], tune = argv[3];
        host::sdl::PlayWave(wave);
        host::sdl::WaitForDeviceForTesting();
        std::ofstream(argv[5]) << "open\n";
        if (!Appears(argv[4])) {
            std::fprintf(stderr, "never told to go on\n");
            return 1;
        }
        // The device rests as soon as nothing plays: its closing meets the
        // stopped server too.
        host::sdl::SetIdleBeforeRestForTesting(0);
        host::sdl::PlayWave(wave);
        host::sdl::SendMusicCommand("open " + tune);
        host::sdl::SendMusicCommand("play " + tune);
        host::sdl::PlayWave(wave);
        host::sdl::SendMusicCommand("close " + tune);
        host::sdl::PlayWave(wave);
        host::sdl::Shutdown();
        std::fflush(nullptr);
        ::_exit(0);
    }
    std::fprintf(
        stderr,
        "usage: audio_load_probe first-sound WAVE | held WAVE | missing SONAME WAVE TUNE | "
        "slow-load SLOWLIB DIR WAVE TUNE | gated STEP SLOWLIB DIR WAVE TUNE | "
        "huge-files WAVE TUNE | stopped-server WAVE TUNE GO OPEN\n");
    return 2;
}
