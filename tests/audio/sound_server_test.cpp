// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real sound layer against a real sound server: a private PulseAudio,
// and a private PipeWire with pipewire-pulse, each with a null sink
// (support/pulse_server.h), through the output the program picks (its own,
// on either), as players hear the game. Each test listens to the sink's monitor
// for what it expects, with a generous bound after which it gives up;
// nothing is asserted on how long anything takes. A server that cannot be
// started fails the test.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "host/pulse/output.h"
#include "host/sdl/audio.h"
#include "host/sdl/sdl_library_testing.h"
#include "support/file_helpers.h"
#include "support/places.h"
#include "support/pulse_server.h"
#include "ui/qt/server_output.h"

namespace fs = std::filesystem;

namespace {

using pulse_test::FirstAudible;
using pulse_test::Samples;

// As the program does at its start, before any thread.
[[maybe_unused]] const bool kOwnOutput = (ui::qt::UseTheServersOwnOutput(), true);

const fs::path kData = places::kDataDir;
const std::string kWave = (kData / "Sound4.wav").string();
const std::string kTune = (kData / "Pulzan32.mid").string();

// Short, so that the server's socket path stays within the bound of a
// socket's name.
fs::path FreshDir() {
    static int made = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("pzs-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class SoundServer : public ::testing::TestWithParam<pulse_test::Kind> {
  protected:
    SoundServer() : dir_(FreshDir()), server_(dir_, GetParam()) {
        server_.UseForClients();
        // The device stays open while a test listens, as in a game; the
        // rest's own tests run on the disk driver.
        host::sdl::SetIdleBeforeRestForTesting(3600 * 1000);
    }
    ~SoundServer() override {
        host::sdl::Shutdown();
        host::sdl::SetIdleBeforeRestForTesting(-1);
        server_.Kill();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void StartServer() {
        ASSERT_TRUE(server_.Start()) << "the sound server did not start:\n" << server_.Log();
        ASSERT_TRUE(server_.Record()) << "the sink's monitor could not be recorded";
    }

    // Polls the monitor until `done` holds; false when it never does.
    bool Heard(const std::function<bool(const Samples&)>& done,
               const std::function<void()>& meanwhile = {}) const {
        for (int k = 0; k < 300; ++k) {
            if (meanwhile && k % 4 == 0) {
                meanwhile();
            }
            if (done(server_.Recorded())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // True once something is heard after sample `from`.
    bool HeardFrom(std::size_t from, const std::function<void()>& meanwhile = {}) const {
        return Heard([from](const Samples& s) { return FirstAudible(s, from) < s.size(); },
                     meanwhile);
    }

    // True once the sink has been silent for half a second since `from`.
    bool SilentAfter(std::size_t from) const {
        return Heard(
            [from](const Samples& s) { return QuietFor(s, from, pulse_test::kMonitorRate / 2); });
    }

    fs::path dir_;
    pulse_test::Server server_;
};

TEST_P(SoundServer, TheStartUpSoundAndTheTuneReachTheSink) {
    StartServer();
    host::sdl::PlayWave(kWave);
    ASSERT_TRUE(HeardFrom(0)) << "the start-up sound never reached the sink";
    // Once the wave has ended, the tune.
    ASSERT_TRUE(SilentAfter(FirstAudible(server_.Recorded())));
    const std::size_t before = server_.Recorded().size();
    host::sdl::SendMusicCommand("open " + kTune);
    host::sdl::SendMusicCommand("play " + kTune);
    EXPECT_TRUE(HeardFrom(before)) << "the tune never reached the sink";
}

// The game's own output on either server, PulseAudio or PipeWire's
// pipewire-pulse: it rests corked and wakes as fast as a warm one plays,
// and wakes the process once per request of the server.
TEST_P(SoundServer, TheSoundGoesThroughTheGamesOwnOutput) {
    StartServer();
    host::sdl::PlayWave(kWave);
    host::sdl::WaitForDeviceForTesting();
    EXPECT_EQ(host::sdl::AudioDriverForTesting(), "pulse-own");
    EXPECT_TRUE(HeardFrom(0));
}

// After a rest (the output corked once nothing played), the next sound
// wakes it and is heard; the output stays the same connection meanwhile.
TEST_P(SoundServer, AfterARestTheNextSoundIsHeard) {
    StartServer();
    host::sdl::SetIdleBeforeRestForTesting(0);
    host::sdl::PlayWave(kWave);
    ASSERT_TRUE(HeardFrom(0));
    ASSERT_TRUE(Heard([](const Samples&) {
        return host::pulse::CurrentState() == host::pulse::State::Resting;
    })) << "the output never rested";
    ASSERT_TRUE(SilentAfter(FirstAudible(server_.Recorded())));
    const std::size_t before = server_.Recorded().size();
    host::sdl::PlayWave(kWave);
    EXPECT_TRUE(HeardFrom(before)) << "no sound after the rest";
}

// A server that is not there when the game starts: the game is silent
// meanwhile, and once the server is there, a later sound is heard. The
// failed opening is tried again at a later sound, not at every one.
TEST_P(SoundServer, AServerStartedLaterIsHeardAtALaterSound) {
    host::sdl::PlayWave(kWave);
    host::sdl::WaitForDeviceForTesting();
    StartServer();
    EXPECT_TRUE(HeardFrom(0, [] { host::sdl::PlayWave(kWave); }))
        << "no sound after the server came";
}

// A server killed during a game, the tune playing, and started again: the
// next sound of that same game is heard on the new server.
TEST_P(SoundServer, AServerKilledAndStartedAgainIsHeardAtTheNextSound) {
    StartServer();
    host::sdl::PlayWave(kWave);
    host::sdl::SendMusicCommand("open " + kTune);
    host::sdl::SendMusicCommand("play " + kTune);
    ASSERT_TRUE(HeardFrom(0));
    server_.Kill();
    // A sound while it is gone is lost, quietly.
    host::sdl::PlayWave(kWave);
    StartServer();
    // The next sound, alone, is heard.
    host::sdl::PlayWave(kWave);
    EXPECT_TRUE(HeardFrom(0)) << "no sound after the server came back";
}

// A stopped server (SIGSTOP) holds the sound's own thread at most: every
// call of the window thread returns, and so does the shutdown, after which
// the process ends while the server is still stopped. Run in a fresh
// process, as the game ends.
TEST_P(SoundServer, AStoppedServerHoldsNeitherTheCallsNorTheEnd) {
    StartServer();
    const fs::path go = dir_ / "go";
    const pid_t probe = pulse_test::Spawn(
        {places::kLoadProbe, "stopped-server", kWave, kTune, go.string(), (dir_ / "open").string()},
        {}, dir_ / "probe.log");
    ASSERT_GT(probe, 0);
    bool open = false;
    for (int k = 0; k < 400 && !open; ++k) {
        open = fs::exists(dir_ / "open");
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(open) << ReadFile(dir_ / "probe.log");
    server_.Pause();
    WriteFile(go, "go\n");
    int status = -1;
    bool ended = false;
    for (int k = 0; k < 600 && !ended; ++k) {
        ended = ::waitpid(probe, &status, WNOHANG) == probe;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    server_.Resume();
    if (!ended) {
        ::kill(probe, SIGKILL);
        ::waitpid(probe, &status, 0);
    }
    EXPECT_TRUE(ended) << "the process did not end while the server was stopped\n"
                       << ReadFile(dir_ / "probe.log");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir_ / "probe.log");
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServer,
                         ::testing::Values(pulse_test::Kind::PulseAudio,
                                           pulse_test::Kind::PipeWire),
                         [](const auto& info) { return pulse_test::Name(info.param); });

}  // namespace
