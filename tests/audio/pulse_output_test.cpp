// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The output to the sound server (host/pulse/output.h) against a private
// PulseAudio and a private PipeWire with pipewire-pulse, each with a null
// sink whose monitor is recorded (support/pulse_server.h). The fill is a
// tone; each test listens for it, or waits for a state, with a generous
// bound after which it gives up; nothing is asserted on how long anything
// takes. A server that cannot be started fails the test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "host/pulse/output.h"
#include "host/pulse/pulse_library_testing.h"
#include "support/pulse_server.h"

namespace fs = std::filesystem;

namespace {

using host::pulse::State;
using pulse_test::FirstAudible;
using pulse_test::Samples;

constexpr double kToneHz = 441;  // a hundred samples a period, at either rate
constexpr double kToneLevel = 8000;

// The test's fill: a tone, the same on both channels, at a pitch the test
// may change, and how many frames it has given. Runs on the mainloop thread.
struct Tone {
    std::atomic<long> frames{0};
    std::atomic<double> hz{kToneHz};
};

void FillTone(std::int16_t* stereo, std::size_t frames, void* context) {
    auto& tone = *static_cast<Tone*>(context);
    const long from = tone.frames.load(std::memory_order_relaxed);
    const double hz = tone.hz.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(from + static_cast<long>(i)) / host::pulse::kRate;
        const auto v =
            static_cast<std::int16_t>(kToneLevel * std::sin(2 * std::numbers::pi * hz * t));
        stereo[2 * i] = v;
        stereo[2 * i + 1] = v;
    }
    tone.frames.fetch_add(static_cast<long>(frames), std::memory_order_relaxed);
}

fs::path FreshDir() {
    static int made = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("pzp-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Polls `done` for a generous while; false when it never holds.
bool Eventually(const std::function<bool()>& done) {
    for (int k = 0; k < 200; ++k) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Runs `call` on a thread of its own; true when it returned within a bound
// that a call held by a stopped server would pass by far. A call that does
// not return is waited for after `release`, so that nothing is left behind.
bool ReturnsWhile(const std::function<void()>& call, const std::function<void()>& release) {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool returned = done.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
    release();
    thread.join();
    return returned;
}

class PulseOutput : public ::testing::TestWithParam<pulse_test::Kind> {
  protected:
    PulseOutput() : dir_(FreshDir()), server_(dir_, GetParam()) { server_.UseForClients(); }
    ~PulseOutput() override {
        host::pulse::Close();
        server_.Kill();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void StartServer() {
        ASSERT_TRUE(server_.Start()) << "the sound server did not start:\n" << server_.Log();
        ASSERT_TRUE(server_.Record()) << "the sink's monitor could not be recorded";
    }

    void Open() {
        ASSERT_TRUE(host::pulse::Open("pulzan32 test", FillTone, &tone_)) << server_.Log();
        EXPECT_EQ(host::pulse::CurrentState(), State::Open);
    }

    // True once the tone is heard after sample `from`: a tenth of a second
    // of it, at its level and its pitch (so neither noise nor a garbled
    // stream passes). PipeWire, started afresh, may bend the first moments
    // of a stream as it fits its graph to it: any tenth after the first
    // will do.
    bool ToneAfter(std::size_t from) const {
        constexpr std::size_t kSpan = pulse_test::kMonitorRate / 10;
        return Eventually([&] {
            const Samples s = server_.Recorded();
            for (std::size_t start = FirstAudible(s, from) + kSpan; start + kSpan <= s.size();
                 start += kSpan) {
                int crossings = 0, peak = 0;
                for (std::size_t i = start; i < start + kSpan; ++i) {
                    crossings += (s[i - 1] < 0) != (s[i] < 0);
                    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
                }
                // PulseAudio records the two channels' mean, PipeWire their
                // sum at -3 dB: the level times 1 or 1.41.
                const int expected = static_cast<int>(2 * kToneHz / 10);
                if (std::abs(crossings - expected) <= 4 && peak > kToneLevel * 0.8 &&
                    peak < kToneLevel * 1.6) {
                    return true;
                }
            }
            return false;
        });
    }

    // The lengths, in samples, of the first `count` periods heard after
    // sample `from`, from one rise through half the tone's level to the
    // next; empty when so many are never heard.
    std::vector<int> FirstPeriodsAfter(std::size_t from, std::size_t count) const {
        std::vector<int> periods;
        Eventually([&] {
            const Samples s = server_.Recorded();
            std::vector<std::size_t> rises;
            bool low = false;
            for (std::size_t i = FirstAudible(s, from); i < s.size() && rises.size() <= count;
                 ++i) {
                if (s[i] < -kToneLevel / 2) {
                    low = true;
                } else if (low && s[i] > kToneLevel / 2) {
                    rises.push_back(i);
                    low = false;
                }
            }
            if (rises.size() <= count) {
                return false;
            }
            for (std::size_t k = 0; k < count; ++k) {
                periods.push_back(static_cast<int>(rises[k + 1] - rises[k]));
            }
            return true;
        });
        return periods;
    }

    // True once a quarter of a second of silence is recorded after `from`.
    bool SilentAfter(std::size_t from) const {
        return Eventually(
            [&] { return QuietFor(server_.Recorded(), from, pulse_test::kMonitorRate / 4); });
    }

    fs::path dir_;
    pulse_test::Server server_;
    Tone tone_;
};

// The tone reaches the sink; a rest silences it and stops the fill, and a
// wake plays it again on the same connection.
TEST_P(PulseOutput, PlaysRestsAndWakes) {
    StartServer();
    Open();
    ASSERT_TRUE(ToneAfter(0)) << "the tone never reached the sink";
    // The buffer chosen for the server: a sound waits behind no more than
    // about 32 ms, and PulseAudio, which asks once per request, is asked
    // no more than 65 times a second.
    const host::pulse::Buffer granted = host::pulse::Granted();
    EXPECT_LE(granted.target, 1400u);
    if (GetParam() == pulse_test::Kind::PulseAudio) {
        EXPECT_GE(granted.request, 678u);
    }

    host::pulse::Rest();
    EXPECT_EQ(host::pulse::CurrentState(), State::Resting);
    const std::size_t restedAt = server_.Recorded().size();
    ASSERT_TRUE(SilentAfter(restedAt)) << "the sink still plays after the rest";
    const long filled = tone_.frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tone_.frames.load(), filled) << "the fill was called while the output rested";

    // An octave up from the wake on: the first thing heard is the new
    // pitch, not data of before the rest.
    tone_.hz = 2 * kToneHz;
    const std::size_t wokenAt = server_.Recorded().size();
    host::pulse::Wake();
    EXPECT_EQ(host::pulse::CurrentState(), State::Open);
    const std::vector<int> periods = FirstPeriodsAfter(wokenAt, 3);
    ASSERT_EQ(periods.size(), 3u) << "no tone after the wake";
    for (const int period : periods) {
        // 50 samples at 882 Hz; 100 would be the tone of before the rest.
        EXPECT_NEAR(period, pulse_test::kMonitorRate / (2 * kToneHz), 8)
            << "the wake played something else first";
    }
}

// A server killed is seen as lost, resting or playing; once it is started
// again, a new Open plays on it.
TEST_P(PulseOutput, AKilledServerIsLostAndANewOpenPlays) {
    for (const bool resting : {false, true}) {
        SCOPED_TRACE(resting ? "resting" : "playing");
        StartServer();
        Open();
        ASSERT_TRUE(ToneAfter(0));
        if (resting) {
            host::pulse::Rest();
        }
        server_.Kill();
        EXPECT_TRUE(Eventually([] { return host::pulse::CurrentState() == State::Lost; }))
            << "the lost server was not seen";
        host::pulse::Rest();  // nothing to rest or wake any more
        host::pulse::Wake();
        EXPECT_EQ(host::pulse::CurrentState(), State::Lost);
        host::pulse::Close();
        EXPECT_EQ(host::pulse::CurrentState(), State::Closed);

        StartServer();
        Open();
        EXPECT_TRUE(ToneAfter(0)) << "no tone on the server started again";
        host::pulse::Close();
    }
}

// A stopped server (SIGSTOP) holds neither a Close of a playing output nor
// a new Open, which fails; each returns while the server is still stopped.
// Once it goes on, an Open plays again.
TEST_P(PulseOutput, AStoppedServerHoldsNeitherCloseNorOpen) {
    StartServer();
    Open();
    ASSERT_TRUE(ToneAfter(0));
    server_.Pause();
    EXPECT_TRUE(ReturnsWhile([] { host::pulse::Close(); }, [] {}))
        << "Close waited on the stopped server";
    bool opened = true;
    EXPECT_TRUE(ReturnsWhile([&] { opened = host::pulse::Open("pulzan32 test", FillTone, &tone_); },
                             [this] { server_.Resume(); }))
        << "Open waited on the stopped server";
    EXPECT_FALSE(opened);
    EXPECT_EQ(host::pulse::CurrentState(), State::Failed);
    server_.Resume();
    ASSERT_TRUE(server_.Record());
    Open();
    EXPECT_TRUE(ToneAfter(0)) << "no tone once the server went on";
}

INSTANTIATE_TEST_SUITE_P(Servers, PulseOutput,
                         ::testing::Values(pulse_test::Kind::PulseAudio,
                                           pulse_test::Kind::PipeWire),
                         [](const auto& info) { return pulse_test::Name(info.param); });

// Without a server or without libpulse, Open fails and says so; the next
// Open, with both there, plays.
TEST(PulseOutputWithout, AServerOrTheLibraryFailsAndALaterOpenPlays) {
    struct Case {
        const char* what;
        const char* library;  // null: libpulse
        bool serverRuns;
    };
    for (const Case& c :
         {Case{"no server", nullptr, false}, Case{"no library", "libpulzan-nothing.so.0", true}}) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshDir();
        {
            pulse_test::Server server(dir, pulse_test::Kind::PulseAudio);
            server.UseForClients();
            if (c.serverRuns) {
                ASSERT_TRUE(server.Start()) << server.Log();
            }
            host::pulse::SetLibraryForTesting(c.library);
            Tone tone;
            EXPECT_FALSE(host::pulse::Open("pulzan32 test", FillTone, &tone));
            EXPECT_EQ(host::pulse::CurrentState(), State::Failed);
            host::pulse::SetLibraryForTesting(nullptr);
            ASSERT_TRUE(server.Start()) << server.Log();
            EXPECT_TRUE(host::pulse::Open("pulzan32 test", FillTone, &tone));
            EXPECT_TRUE(Eventually([&] { return tone.frames.load() > 0; }));
            host::pulse::Close();
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

}  // namespace
