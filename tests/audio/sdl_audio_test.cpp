// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wave and music calls through the game's own mixer, heard through
// SDL's disk audio driver: the device writes its raw samples (16 bits,
// interleaved) into a file, at about the pace of real playback. Each test
// waits for what it expects to appear in that file, with a generous bound
// after which it gives up; nothing is asserted on how long anything takes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/audio.h"
#include "host/sdl/platform_thread.h"
#include "host/sdl/sdl_library_testing.h"
#include "host/sdl/tune_length.h"
#include "support/audio_thread.h"
#include "support/file_helpers.h"
#include "support/level_wave.h"
#include "support/places.h"
#include "support/raw_samples.h"
#include "support/sound_file_list.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = places::kDataDir;

using wave_test::WriteLevelWave;

// ThreadSanitizer keeps a thread of its own in the process.
#ifdef __SANITIZE_THREAD__
constexpr std::size_t kSanitizerThreads = 1;
#else
constexpr std::size_t kSanitizerThreads = 0;
#endif

// A MIDI tune of one short piano note, to see a tune end and start again.
void WriteShortTune(const fs::path& path) {
    const std::string track(
        "\x00\xc0\x00"          // piano
        "\x00\x90\x45\x70"      // A4 on
        "\x83\x60\x80\x45\x00"  // 480 ticks later off
        "\x00\xff\x2f\x00",
        16);
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00", 21);
    b += static_cast<char>(track.size());
    WriteFile(path, b + track);
}

// A MIDI tune of four seconds: a short note at its start, then silence.
void WriteSpacedTune(const fs::path& path) {
    const std::string track(
        "\x00\xc0\x00"           // piano
        "\x00\x90\x45\x70"       // A4 on
        "\x83\x60\x80\x45\x00"   // 480 ticks (half a second) later off
        "\x9a\x20\xff\x2f\x00",  // the end, 3360 ticks later
        17);
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00", 21);
    b += static_cast<char>(track.size());
    WriteFile(path, b + track);
}

// A MIDI tune of ten seconds: a loud organ chord of four notes on each of
// eight channels, all at full velocity and volume, far past full scale.
void WriteLoudChordTune(const fs::path& path) {
    const int notes[] = {48, 52, 55, 60};
    std::string track;
    const auto event = [&track](std::initializer_list<int> bytes) {
        for (const int b : bytes) {
            track += static_cast<char>(b);
        }
    };
    for (int ch = 0; ch < 8; ++ch) {
        event({0, 0xc0 | ch, 19});       // church organ: it holds its level
        event({0, 0xb0 | ch, 7, 127});   // volume
        event({0, 0xb0 | ch, 11, 127});  // expression
        for (const int n : notes) {
            event({0, 0x90 | ch, n + ch, 127});
        }
    }
    for (int ch = 0; ch < 8; ++ch) {
        for (const int n : notes) {
            if (ch == 0 && n == notes[0]) {
                event({0xcb, 0x00, 0x80 | ch, n + ch, 0});  // 9600 ticks: ten seconds later
            } else {
                event({0, 0x80 | ch, n + ch, 0});
            }
        }
    }
    event({0, 0xff, 0x2f, 0});
    std::string b("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00", 20);
    b += static_cast<char>(track.size() >> 8);
    b += static_cast<char>(track.size() & 0xff);
    WriteFile(path, b + track);
}

// Where the first audible sample at or after `from` is; the size when none.
std::size_t FirstAudible(const Samples& s, std::size_t from) {
    while (from < s.size() && std::abs(s[from]) <= 64) {
        ++from;
    }
    return from;
}

constexpr std::uintmax_t kGiB = 1u << 30;

// A wave file of 1 GiB whose header announces all of it, sparse so that it
// takes no room on the disk.
void WriteHugeWave(const fs::path& path) {
    WriteFile(path, std::string("RIFF\xf8\xff\xff\x3f"
                                "WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                "\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\xd4\xff\xff\x3f",
                                44));
    fs::resize_file(path, kGiB);
}

// A MIDI tune of 1 GiB, one track announcing all of it, sparse as well.
void WriteHugeTune(const fs::path& path) {
    WriteFile(path, std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk\x3f\xff\xff\xea", 22));
    fs::resize_file(path, kGiB);
}

std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

bool Audible(const Samples& s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (std::abs(s[i]) > 64) {
            return true;
        }
    }
    return false;
}

// Where the longest run of samples at a wave file's `level`, as the mix
// turns it down (within a small tolerance), ends; 0 when there is no run of
// at least 2000 samples.
std::size_t EndOfLevelRun(const Samples& s, int level) {
    const int heard = level * host::sdl::kMixLevel / 128;
    std::size_t run = 0, end = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        run = std::abs(s[i] - heard) <= 64 ? run + 1 : 0;
        if (run >= 2000) {
            end = i + 1;
        }
    }
    return end;
}

// Polls until `done` holds; false when it never does.
bool Eventually(const std::function<bool()>& done) {
    for (int k = 0; k < 400; ++k) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

class SdlAudio : public ::testing::Test {
  protected:
    SdlAudio() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("pulzan audio " + std::to_string(::getpid()) + " " + info->name());
        fs::create_directories(dir_);
        NewOutput();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        // The device stays open while a test listens to its output file,
        // which a rest would end; the rest has its own test.
        host::sdl::SetIdleBeforeRestForTesting(3600 * 1000);
    }
    ~SdlAudio() override {
        host::sdl::Shutdown();
        host::sdl::SetIdleBeforeRestForTesting(-1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Points the disk driver at a fresh file, for the next time the device
    // opens.
    void NewOutput() {
        out_ = dir_ / ("out" + std::to_string(++outputs_) + ".raw");
        ::setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    }

    // The device's samples so far, in the machine's own byte order as the
    // mixer makes them.
    Samples Output() const { return ReadSamples(out_); }

    // Polls the output until `done` holds; false when it never does.
    bool WaitFor(const std::function<bool(const Samples&)>& done) const {
        for (int k = 0; k < 400; ++k) {
            if (done(Output())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Waits until the platform thread has run every task posted so far (a
    // sound call only posts its work): what a command did has been done.
    static void Settle() {
        std::promise<void> done;
        host::sdl::platform::Post([&done] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }

    bool WaitAudible(std::size_t from = 0) const {
        return WaitFor([from](const Samples& s) { return Audible(s, from); });
    }

    // Waits until at least `count` more samples have been written after
    // `from`, and returns those.
    Samples NextSamples(std::size_t from, std::size_t count) const {
        Samples result;
        WaitFor([&](const Samples& s) {
            if (s.size() < from + count) {
                return false;
            }
            result.assign(s.begin() + static_cast<std::ptrdiff_t>(from), s.end());
            return true;
        });
        return result;
    }

    struct Run {
        int status;          // the exit status, -1 when it did not exit normally
        std::string output;  // standard output and error together
    };

    // Runs the loading probe in a fresh process, with this test's audio
    // environment.
    Run Probe(std::initializer_list<std::string> args) const {
        std::string cmd = "'" + std::string(places::kLoadProbe) + "'";
        for (const std::string& a : args) {
            cmd += " '" + a + "'";
        }
        const fs::path log = dir_ / "probe.log";
        cmd += " >'" + log.string() + "' 2>&1";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(log)};
    }

    fs::path dir_, out_;
    int outputs_ = 0;
};

TEST_F(SdlAudio, NothingRequestedLeavesTheDeviceClosed) {
    // Commands that play nothing: no tune to open, none to close or play.
    host::sdl::SendMusicCommand("close " + (kData / "Pulzan32.mid").string());
    host::sdl::SendMusicCommand("open " + (dir_ / "missing.mid").string());
    host::sdl::SendMusicCommand("play " + (dir_ / "missing.mid").string());
    host::sdl::SendMusicCommand("stop " + (kData / "Pulzan32.mid").string());
    host::sdl::SendMusicCommand("");
    host::sdl::Shutdown();
    EXPECT_FALSE(fs::exists(out_));
}

TEST_F(SdlAudio, WaveIsHeard) {
    host::sdl::PlayWave((kData / "Sound4.wav").string());
    EXPECT_TRUE(WaitAudible());
}

TEST_F(SdlAudio, WaveFileIsFoundByItsPath) {
    // Paths as the game may hand them over: plain, and with blanks.
    const fs::path blank = dir_ / "My Games";
    fs::create_directories(blank);
    WriteLevelWave(dir_ / "plain.wav", 6000, 0.5);
    WriteLevelWave(blank / "Sound 4.wav", 6000, 0.5);
    const std::string paths[] = {(dir_ / "plain.wav").string(), (blank / "Sound 4.wav").string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        NewOutput();
        host::sdl::PlayWave(path);
        EXPECT_TRUE(WaitFor([](const Samples& s) { return EndOfLevelRun(s, 6000) > 0; }));
        host::sdl::Shutdown();
    }
}

TEST_F(SdlAudio, UnplayableWaveGivesTheDefaultSound) {
    WriteFile(dir_ / "empty.wav", "");
    WriteFile(dir_ / "text.wav", "not a wave file at all, just some words in it\n");
    WriteFile(dir_ / "cut.wav", std::string("RIFF\x24\x10\x00\x00WAVEfmt ", 16));
    WriteHugeWave(dir_ / "huge.wav");
    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "cut.wav", "huge.wav"}) {
        SCOPED_TRACE(name);
        NewOutput();
        host::sdl::PlayWave((dir_ / name).string());
        EXPECT_TRUE(WaitAudible());
        host::sdl::Shutdown();
    }
}

TEST_F(SdlAudio, WaveFileIsReadAtItsFirstPlayAndKeptForTheRun) {
    const fs::path wave = dir_ / "kept.wav";
    WriteLevelWave(wave, 6000, 0.3);
    host::sdl::PlayWave(wave.string());
    ASSERT_TRUE(WaitFor([](const Samples& s) { return EndOfLevelRun(s, 6000) > 0; }));
    // Changed on disk after its first play: the next play is the sound
    // already decoded, not a new read of the file.
    WriteLevelWave(wave, -6000, 0.3);
    const std::size_t from = Output().size();
    host::sdl::PlayWave(wave.string());
    const Samples later = NextSamples(from, 2 * 44100);
    EXPECT_GT(EndOfLevelRun(later, 6000), 0u);
    EXPECT_EQ(EndOfLevelRun(later, -6000), 0u);
}

// A wave file in `format` (1: integer PCM, 3: IEEE float) holding one
// constant level, `level` of full scale, on every channel.
void WriteWaveAs(const fs::path& path, int format, int channels, int rate, int bits, double level,
                 double seconds) {
    std::string frame;
    for (int c = 0; c < channels; ++c) {
        if (format == 3) {
            const float v = static_cast<float>(level);
            frame.append(reinterpret_cast<const char*>(&v), sizeof v);
        } else if (bits == 8) {
            frame += static_cast<char>(128 + static_cast<int>(level * 128));
        } else {
            const auto v = static_cast<std::int16_t>(level * 32768);
            frame.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    std::string data;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
        data += frame;
    }
    const auto le = [](std::uint32_t v, int n) {
        std::string b;
        for (int k = 0; k < n; ++k) {
            b += static_cast<char>((v >> (8 * k)) & 0xff);
        }
        return b;
    };
    const auto align = static_cast<std::uint32_t>(channels * bits / 8);
    WriteFile(path, "RIFF" + le(static_cast<std::uint32_t>(36 + data.size()), 4) + "WAVEfmt " +
                        le(16, 4) + le(format, 2) + le(channels, 2) + le(rate, 4) +
                        le(rate * align, 4) + le(align, 2) + le(bits, 2) + "data" +
                        le(static_cast<std::uint32_t>(data.size()), 4) + data);
}

// The longest run of samples at a wave file's `level`, as the mix turns it
// down (within a small tolerance).
std::size_t LongestLevelRun(const Samples& s, int level) {
    const int heard = level * host::sdl::kMixLevel / 128;
    std::size_t run = 0, longest = 0;
    for (const std::int16_t v : s) {
        run = std::abs(v - heard) <= 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Wave files in formats other than the mix's are converted to it: the level
// they hold is heard at its own value, for as long as the file lasts.
TEST_F(SdlAudio, WaveFilesInOtherFormatsAreConverted) {
    struct Format {
        const char* name;
        int format, channels, rate, bits;
    };
    const Format formats[] = {
        {"8-bit mono 11025 Hz", 1, 1, 11025, 8},
        {"16-bit stereo 48000 Hz", 1, 2, 48000, 16},
        {"float stereo 44100 Hz", 3, 2, 44100, 32},
        {"16-bit mono 44100 Hz", 1, 1, 44100, 16},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const fs::path wave = dir_ / (std::string(f.name) + ".wav");
        WriteWaveAs(wave, f.format, f.channels, f.rate, f.bits, 0.25, 0.5);
        NewOutput();
        host::sdl::PlayWave(wave.string());
        std::size_t run = 0;
        ASSERT_TRUE(WaitFor([&](const Samples& s) {
            run = LongestLevelRun(s, 8192);
            return run > 0 && run < s.size() && std::abs(s.back()) <= 64;
        }));
        // Half a second of stereo at 44100 Hz, but for the converter's edges.
        EXPECT_NEAR(static_cast<double>(run), 44100.0, 44100 * 0.03);
        host::sdl::Shutdown();
    }
}

// A FIFO in the place of a wave file is never opened (an open would wait
// for a writer, for ever): the default sound plays. A watcher opens the
// FIFO for writing as soon as anything opens it for reading, which tells
// of the fault and lets the reader go on, so the test cannot hang.
TEST_F(SdlAudio, AFifoInThePlaceOfAWaveIsNotOpened) {
    const fs::path fifo = dir_ / "fifo.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    std::atomic<bool> done{false}, opened{false};
    std::thread watcher([&] {
        while (!done) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    NewOutput();
    host::sdl::PlayWave(fifo.string());
    EXPECT_TRUE(WaitAudible());
    host::sdl::Shutdown();
    done = true;
    watcher.join();
    EXPECT_FALSE(opened);
}

TEST_F(SdlAudio, NextWaveCutsOffTheOneStillPlaying) {
    WriteLevelWave(dir_ / "long.wav", 8000, 5.0);
    WriteLevelWave(dir_ / "short.wav", -8000, 0.3);
    host::sdl::PlayWave((dir_ / "long.wav").string());
    ASSERT_TRUE(WaitFor([](const Samples& s) { return EndOfLevelRun(s, 8000) > 0; }));
    host::sdl::PlayWave((dir_ / "short.wav").string());
    std::size_t shortEnd = 0;
    ASSERT_TRUE(WaitFor([&](const Samples& s) {
        shortEnd = EndOfLevelRun(s, -8000);
        // Seen whole: something other than its level follows it.
        return shortEnd > 0 && shortEnd < s.size();
    }));
    // It sounded at its own level, so not mixed over the long one, and the
    // rest of the long one does not follow it (past the resampler's ripple).
    EXPECT_FALSE(Audible(NextSamples(shortEnd + 256, 44100)));
}

TEST_F(SdlAudio, TuneIsHeardFromAnyDirectory) {
    // The command carries the path in quotes when it holds a blank; a quote
    // within the path is part of it.
    for (const char* name : {"My Games", "My \"Best\" Games", "Tom\"s"}) {
        SCOPED_TRACE(name);
        const fs::path dir = dir_ / name;
        fs::create_directories(dir);
        fs::copy_file(kData / "Pulzan32.mid", dir / "Pulzan32.mid");
        const fs::path tune = dir / "Pulzan32.mid";
        const std::string path =
            std::string(name).find(' ') != std::string::npos ? Quoted(tune) : tune.string();
        NewOutput();
        host::sdl::SendMusicCommand("open " + path);
        host::sdl::SendMusicCommand("play " + path);
        EXPECT_TRUE(WaitAudible());
        host::sdl::Shutdown();
    }
}

TEST_F(SdlAudio, CloseStopsTheTune) {
    const std::string tune = (kData / "Pulzan32.mid").string();
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("play " + tune);
    ASSERT_TRUE(WaitAudible());
    host::sdl::SendMusicCommand("close " + tune);
    // Skip what the device had queued when the close was done, then listen.
    Settle();
    const std::size_t closedAt = Output().size() + 16384;
    EXPECT_FALSE(Audible(NextSamples(closedAt, 44100)));
    // Closed means closed: play has to open it again, and then it sounds.
    host::sdl::SendMusicCommand("play " + tune);
    EXPECT_TRUE(WaitAudible(Output().size() + 16384));
}

// Loaded once for the run: after a close, the next game's open and play
// find the tune loaded, even when its file has gone since.
TEST_F(SdlAudio, CloseKeepsTheTune) {
    const fs::path tune = dir_ / "Pulzan32.mid";
    fs::copy_file(kData / "Pulzan32.mid", tune);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    host::sdl::SendMusicCommand("close " + tune.string());
    fs::remove(tune);
    Settle();
    const std::size_t closedAt = Output().size() + 16384;
    ASSERT_FALSE(Audible(NextSamples(closedAt, 44100)));
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    EXPECT_TRUE(WaitAudible(Output().size() + 16384));
}

// The tune's file is opened once: the synthesizer's tune and the length the
// restart goes by come from the same read, so a file changed in between
// cannot give the one without the other.
TEST_F(SdlAudio, TheTuneFileIsOpenedOnce) {
    const fs::path tune = dir_ / "Pulzan32.mid";
    fs::copy_file(kData / "Pulzan32.mid", tune);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes watched as well: inotify merges an event with the same one
    // just before it, so two opens in a row would read as one.
    ASSERT_GE(::inotify_add_watch(watch, tune.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            opens += (e->mask & IN_OPEN) != 0 ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(opens, 1);
}

// Nothing playing, no device: it closes once a wave or the tune has
// stopped, and the next sound opens it again.
TEST_F(SdlAudio, NoDeviceWhileSilent) {
    host::sdl::SetIdleBeforeRestForTesting(0);
    const std::string tune = (kData / "Pulzan32.mid").string();
    host::sdl::PlayWave((kData / "Sound2.wav").string());
    ASSERT_TRUE(WaitAudible());
    EXPECT_TRUE(Eventually([] { return !SdlAudioThreadRuns(); })) << "after a wave";

    NewOutput();
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("play " + tune);
    ASSERT_TRUE(WaitAudible()) << "the tune after a rest";
    EXPECT_TRUE(SdlAudioThreadRuns()) << "while the tune plays";
    host::sdl::SendMusicCommand("close " + tune);
    EXPECT_TRUE(Eventually([] { return !SdlAudioThreadRuns(); })) << "after the close";

    NewOutput();
    host::sdl::PlayWave((kData / "Sound4.wav").string());
    EXPECT_TRUE(WaitAudible()) << "a wave after a rest";
}

// The tune adds no threads of its own to the process: besides the test's,
// only the platform thread and the device's. FluidSynth reads the sound
// font with one thread, not a team kept for the rest of the run.
// Also after a shutdown, whose next sound has a new thread load the tune.
TEST_F(SdlAudio, TheTuneKeepsNoThreadsOfItsOwn) {
    const std::string tune = (kData / "Pulzan32.mid").string();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        NewOutput();
        host::sdl::SendMusicCommand("open " + tune);
        host::sdl::SendMusicCommand("play " + tune);
        ASSERT_TRUE(WaitAudible());
        std::vector<std::string> others;
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
            const std::string name = ReadFile(task.path() / "comm");
            if (name.rfind("SDLAudioP", 0) != 0) {
                others.push_back(name);
            }
        }
        EXPECT_EQ(others.size(), 2u + kSanitizerThreads) << "the test's thread and the platform's";
        host::sdl::Shutdown();
    }
}

TEST_F(SdlAudio, PlayAfterTheTuneHasEndedStartsItAgain) {
    host::sdl::SetIdleBeforeRestForTesting(0);
    const fs::path tune = dir_ / "short.mid";
    WriteShortTune(tune);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    // Ended: the device rests once the tune's player has ended.
    ASSERT_TRUE(Eventually([] { return !SdlAudioThreadRuns(); }));
    NewOutput();
    host::sdl::SendMusicCommand("play " + tune.string());
    EXPECT_TRUE(WaitAudible());
}

// The game's play once the tune has been heard to its end starts it again
// instead of being lost.
TEST_F(SdlAudio, PlayAtTheTunesEndStartsItAgain) {
    const fs::path tune = dir_ / "short.mid";
    WriteShortTune(tune);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    // Heard to its end: a quarter of a second of silence after its sound.
    ASSERT_TRUE(WaitFor([](const Samples& s) {
        std::size_t last = s.size();
        while (last > 0 && std::abs(s[last - 1]) <= 64) {
            --last;
        }
        return last > 0 && s.size() - last > 22050;
    }));
    const std::size_t from = Output().size();
    host::sdl::SendMusicCommand("play " + tune.string());
    EXPECT_TRUE(WaitAudible(from));
}

// The game plays the tune again once it has played its length by the
// game's own clock, which runs ahead of the tune by however long the tune
// took to start. A play in the tune's second half, as after a start delayed
// by a second and a half, starts it again at its end, where it would have
// ended: as many samples after its first start as the tune is long.
TEST_F(SdlAudio, PlayInTheTunesSecondHalfStartsItAgainAtItsEnd) {
    const fs::path tune = dir_ / "spaced.mid";
    WriteSpacedTune(tune);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    const std::size_t first = FirstAudible(Output(), 0);
    // Two and a half of its four seconds later, by the samples written.
    ASSERT_FALSE(NextSamples(first, 2 * 44100 * 5 / 2).empty());
    const std::size_t from = Output().size();
    ASSERT_FALSE(Audible(Output(), first + 2 * 44100 * 3 / 2)) << "the note rings on";
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible(from)) << "not started again";
    const double again = static_cast<double>(FirstAudible(Output(), from) - first) / (2 * 44100);
    EXPECT_GT(again, 3.5);
    EXPECT_LT(again, 4.6);
}

TEST_F(SdlAudio, MusicCommandsOutOfOrderDoNoHarm) {
    const std::string tune = (kData / "Pulzan32.mid").string();
    host::sdl::SendMusicCommand("close " + tune);  // never opened
    host::sdl::SendMusicCommand("play " + tune);   // before open: opens it
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("open " + tune);    // already open
    host::sdl::SendMusicCommand("play \"" + tune);  // unclosed quote
    host::sdl::SendMusicCommand("rewind " + tune);
    EXPECT_TRUE(WaitAudible());
    host::sdl::SendMusicCommand("close " + tune);
    host::sdl::SendMusicCommand("close " + tune);
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("PLAY " + tune);
    EXPECT_TRUE(WaitAudible(Output().size() + 16384));
}

TEST_F(SdlAudio, FailingCommandsChangeNothingAndSayNothing) {
    const std::string tune = (kData / "Pulzan32.mid").string();
    // Opening the disk device prints its own notice; open it first.
    host::sdl::SendMusicCommand("open " + tune);
    host::sdl::SendMusicCommand("play " + tune);
    ASSERT_TRUE(WaitAudible());

    // Commands that cannot be carried out leave the tune playing.
    const std::string missing = (dir_ / "missing.mid").string();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    host::sdl::SendMusicCommand("open " + missing);
    host::sdl::SendMusicCommand("play " + missing);
    host::sdl::SendMusicCommand("close " + missing);
    host::sdl::SendMusicCommand("close \"" + tune);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Audible(NextSamples(Output().size() + 16384, 44100)));

    // Damaged tunes: the sound libraries' complaints stay off the terminal.
    const std::string good = ReadFile(kData / "Pulzan32.mid");
    WriteFile(dir_ / "cut.mid", good.substr(0, 2000));
    WriteFile(dir_ / "junk.mid", "MThd but nothing a player could use");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (const char* name : {"cut.mid", "junk.mid"}) {
        const std::string path = (dir_ / name).string();
        host::sdl::SendMusicCommand("open " + path);
        host::sdl::SendMusicCommand("play " + path);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        host::sdl::SendMusicCommand("close " + path);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// No device: sounds are dropped quietly, and the failure is remembered for
// a while, so that the steps of a game do not each try again; the first
// sound after that while tries again and plays once a device opens.
TEST_F(SdlAudio, NoAudioDeviceDropsSoundsQuietlyAndTriesAgainLater) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    host::sdl::SetRetryAfterFailureForTesting(3600 * 1000);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    host::sdl::PlayWave((kData / "Sound2.wav").string());
    host::sdl::SendMusicCommand("open " + (kData / "Pulzan32.mid").string());
    host::sdl::SendMusicCommand("play " + (kData / "Pulzan32.mid").string());
    host::sdl::SendMusicCommand("close " + (kData / "Pulzan32.mid").string());
    host::sdl::WaitForDeviceForTesting();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Within the while, no new attempt, even though a device would now open.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    host::sdl::PlayWave((kData / "Sound2.wav").string());
    host::sdl::WaitForDeviceForTesting();
    EXPECT_FALSE(fs::exists(out_));
    // After it, the next sound opens the device and is heard.
    host::sdl::SetRetryAfterFailureForTesting(0);
    host::sdl::PlayWave((kData / "Sound2.wav").string());
    EXPECT_TRUE(WaitAudible());
    host::sdl::SetRetryAfterFailureForTesting(-1);
}

// The game starts without the sound libraries; they load with the first
// sound that is played. Seen in a fresh process, as the game starts.
TEST_F(SdlAudio, SoundLibrariesLoadOnlyAtTheFirstSound) {
    const Run run = Probe({"first-sound", (kData / "Sound4.wav").string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// Held for the window's first frame, the sound neither loads its libraries
// nor opens the device; the wave asked for meanwhile plays once it is shown.
TEST_F(SdlAudio, HeldForTheFirstFrameTheSoundLoadsOnlyOnceItIsShown) {
    const Run run = Probe({"held", (kData / "Sound4.wav").string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// The window thread never waits for the sound libraries to load: the first
// sounds and the tune's commands return while the library is still loading.
TEST_F(SdlAudio, SoundCallsDoNotWaitForTheLibraryToLoad) {
    const Run run = Probe({"slow-load", places::kSlowLibrary, dir_.string(),
                           (kData / "Sound4.wav").string(), (kData / "Pulzan32.mid").string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// Whatever step of the libraries stalls (their load, SDL's start, the
// device's opening or closing, a tune's load, the pads' mappings), every
// call of the window thread returns while it is stalled, and so does the
// shutdown: the process has ended before the step goes on.
TEST_F(SdlAudio, AStalledLibraryHoldsNeitherTheWindowNorTheEnd) {
    for (const char* step : {"load", "init", "open", "close", "tune", "mappings"}) {
        SCOPED_TRACE(step);
        const fs::path dir = dir_ / step;
        fs::create_directories(dir);
        const Run run = Probe({"gated", step, places::kSlowLibrary, dir.string(),
                               (kData / "Sound4.wav").string(), (kData / "Pulzan32.mid").string()});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_FALSE(fs::exists(dir / (std::string(step) + ".passed")));
        std::ofstream(dir / "gate") << "open\n";
    }
}

// The memory the tune's load leaves does not depend on when the first game
// starts: whether the warm-up a second after the start-up sound brought the
// sound font in, or the tune's own load did.
TEST_F(SdlAudio, MemoryAfterTheTuneDoesNotDependOnWhenTheGameStarts) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps memory of its own";
#endif
    long kib[2] = {};
    for (int k = 0; k < 2; ++k) {
        const char* delay = k == 0 ? "0" : "2000";
        SCOPED_TRACE(delay);
        const Run run = Probe({"memory-after-tune", (kData / "Sound4.wav").string(),
                               (kData / "Pulzan32.mid").string(), delay});
        ASSERT_EQ(run.status, 0) << run.output;
        kib[k] = std::atol(
            run.output.substr(run.output.find_last_of('\n', run.output.size() - 2) + 1).c_str());
        ASSERT_GT(kib[k], 0) << run.output;
    }
    EXPECT_LE(std::labs(kib[1] - kib[0]), 1024) << kib[0] << " KiB, " << kib[1] << " KiB";
}

// The loudest a player hears: the tune whole, with every wave of the game
// played over it again and again, one after another as the game's events
// come (a wave cuts off the one before, so the tune and one wave is the
// most that sounds at once). The disk driver is let run faster than
// playback, so that the whole tune takes seconds. No sample reaches full
// scale, where the mix would be clipped: a click.
TEST_F(SdlAudio, WavesOverTheWholeTuneKeepHeadroom) {
    const fs::path tune = kData / "Pulzan32.mid";
    const double seconds = host::sdl::TuneSeconds(ReadFile(tune));
    ASSERT_GT(seconds, 60);
    std::vector<std::string> waves;
    for (const std::string& name : sound_test::SoundFiles()) {
        if (fs::path(name).extension() == ".wav") {
            waves.push_back((kData / name).string());
        }
    }
    ASSERT_FALSE(waves.empty());
    ::setenv("SDL_DISKAUDIODELAY", "2", 1);  // milliseconds a buffer, not 23
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    // A new wave every fifth of a second of sound, by the samples written.
    const auto total = static_cast<std::uintmax_t>(seconds * 44100) * 4;
    const std::uintmax_t step = 44100 * 4 / 5;
    std::uintmax_t next = 0, written = 0;
    std::size_t played = 0;
    for (int idle = 0; written < total && idle < 20000;) {
        std::error_code ec;
        const std::uintmax_t now = fs::file_size(out_, ec);
        idle = !ec && now > written ? 0 : idle + 1;
        written = ec ? written : now;
        if (written >= next) {
            host::sdl::PlayWave(waves[played++ % waves.size()]);
            next = written + step;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::unsetenv("SDL_DISKAUDIODELAY");
    host::sdl::Shutdown();
    const Samples s = Output();
    ASSERT_GE(s.size() * 2, total) << "the tune was not heard to its end";
    ASSERT_GT(played, waves.size() * 50);
    int loudest = 0;
    std::size_t full = 0;
    for (const std::int16_t v : s) {
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        full += v == INT16_MAX || v == INT16_MIN ? 1 : 0;
    }
    EXPECT_EQ(full, 0u) << "samples at full scale; the loudest " << loudest;
    EXPECT_GT(loudest, 32768 / 4) << "hardly audible";
}

// A wave at full scale over a tune far louder than ours: where their sum
// goes past full scale, the mix holds it there (a clip) rather than
// wrapping round to the other end of the scale (a crack). Seen as a jump
// between two samples of a channel that no sound makes.
TEST_F(SdlAudio, AMixPastFullScaleIsHeldAtFullScale) {
    const fs::path tune = dir_ / "chord.mid";
    WriteLoudChordTune(tune);
    WriteLevelWave(dir_ / "full.wav", 32767, 1.0);
    host::sdl::SendMusicCommand("open " + tune.string());
    host::sdl::SendMusicCommand("play " + tune.string());
    ASSERT_TRUE(WaitAudible());
    // The chord holds for ten seconds and the wave lasts one, so that a wave
    // that a loaded machine starts late still meets the chord.
    const std::size_t at = Output().size();
    host::sdl::PlayWave((dir_ / "full.wav").string());
    const Samples s = NextSamples(at, 4 * 44100 * 2);
    ASSERT_FALSE(s.empty());
    std::size_t full = 0, jumps = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        full += s[i] == INT16_MAX || s[i] == INT16_MIN ? 1 : 0;
        jumps += i >= 2 && std::abs(s[i] - s[i - 2]) > 40000 ? 1 : 0;
    }
    EXPECT_GT(full, 0u) << "the mix never went past full scale";
    EXPECT_EQ(jumps, 0u);
}

// Sound files far larger than ours are never read, so the process stays
// small, in start-up and in two games.
TEST_F(SdlAudio, HugeSoundFilesAreNotRead) {
    const fs::path wave = dir_ / "Sound4.wav";
    const fs::path tune = dir_ / "Pulzan32.mid";
    WriteHugeWave(wave);
    WriteHugeTune(tune);
    const Run run = Probe({"huge-files", wave.string(), tune.string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(SdlAudio, MissingSoundLibraryGivesSilenceQuietly) {
    // Not there at all, or there but without SDL's functions.
    for (const char* soname : {"libpulzan-no-such-library.so.0", "libm.so.6"}) {
        SCOPED_TRACE(soname);
        NewOutput();
        const Run run = Probe({"missing", soname, (kData / "Sound2.wav").string(),
                               (kData / "Pulzan32.mid").string()});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(fs::exists(out_));
    }
}

}  // namespace
