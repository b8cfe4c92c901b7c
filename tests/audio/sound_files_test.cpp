// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound files that lie beside the game: well-formed wave files and a
// standard MIDI tune of the right length, copied by the build beside the
// executable, and reproduced exactly by their generator.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "support/places.h"
#include "support/sound_file_list.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = places::kDataDir;
const fs::path kBuild = places::kBuildDir;
const fs::path kSource = places::kSourceDir;

const std::vector<std::string> kFiles = sound_test::SoundFiles();

bool Listed(const std::string& name) {
    return std::find(kFiles.begin(), kFiles.end(), name) != kFiles.end();
}

bool IsSoundFile(const fs::path& p) {
    return p.extension() == ".wav" || p.extension() == ".mid";
}

// Assembles a little-endian unsigned value of 1 to 4 bytes starting at `at`, reading from the
// highest byte down; for example, bytes 0x34 0x12 give 0x1234. `at()` throws if the string is too
// short.
std::uint32_t LE(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = (v << 8) | static_cast<std::uint8_t>(b.at(at + k));
    }
    return v;
}

// The big-endian counterpart, used for MIDI headers; for example, bytes 0x00 0x06 give 6.
std::uint32_t BE(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) {
        v = (v << 8) | static_cast<std::uint8_t>(b.at(at + k));
    }
    return v;
}

struct Wave {
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    // The sample count divided by the rate gives seconds only because the files are checked to be
    // mono. A zero rate, meaning no fmt chunk was read, yields 0 instead of dividing by zero.
    double Seconds() const { return rate == 0 ? 0 : static_cast<double>(samples.size()) / rate; }
    int Peak() const {
        int peak = 0;
        for (int s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }
};

// Reads a RIFF/WAVE file, checking its chunk structure on the way.
Wave ReadWave(const fs::path& path) {
    const std::string b = ReadFile(path);
    Wave w;
    // 44 bytes is the smallest header with RIFF, fmt and data chunks. Anything shorter returns an
    // empty Wave, so the later reads cannot run out of range.
    EXPECT_GE(b.size(), 44u) << path;
    if (b.size() < 44) {
        return w;
    }
    EXPECT_EQ(b.substr(0, 4), "RIFF") << path;
    // The RIFF size field counts every byte after itself and the "RIFF" tag, hence size minus 8.
    EXPECT_EQ(LE(b, 4, 4), b.size() - 8) << path << ": RIFF size";
    EXPECT_EQ(b.substr(8, 4), "WAVE") << path;
    bool sawFormat = false, sawData = false;
    // Walks the chunks after the 12-byte RIFF/WAVE header. It stops once fewer than 8 bytes remain
    // for a chunk's id and size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = LE(b, at + 4, 4);
        EXPECT_LE(at + 8 + size, b.size()) << path << ": chunk " << id << " runs past the end";
        if (id == "fmt ") {
            sawFormat = true;
            w.format = LE(b, at + 8, 2);
            w.channels = LE(b, at + 10, 2);
            w.rate = LE(b, at + 12, 4);
            // The byte rate and block align are checked against 2 bytes per sample, which ties
            // them to 16-bit audio.
            EXPECT_EQ(LE(b, at + 16, 4), w.rate * w.channels * 2) << path << ": byte rate";
            EXPECT_EQ(LE(b, at + 20, 2), w.channels * 2) << path << ": block align";
            w.bits = LE(b, at + 22, 2);
        } else if (id == "data") {
            EXPECT_TRUE(sawFormat) << path << ": data before fmt";
            sawData = true;
            EXPECT_EQ(size % 2, 0u);
            // Reads 16-bit samples pairwise. It stops at the chunk's size or at the file's end,
            // whichever comes first, so a chunk that overruns the file is reported but not read
            // past the end.
            for (std::size_t i = 0; i + 1 < size && at + 9 + i < b.size(); i += 2) {
                w.samples.push_back(static_cast<std::int16_t>(LE(b, at + 8 + i, 2)));
            }
        }
        // RIFF pads each odd-sized chunk with one byte, so a 5-byte chunk advances `at` by 8 + 5 +
        // 1 = 14.
        at += 8 + size + (size & 1);
    }
    EXPECT_TRUE(sawFormat && sawData) << path;
    return w;
}

TEST(SoundFiles, WavesArePcm16MonoOfFittingLength) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"Sound1.wav", 0.5, 3.0},   // level-up fanfare
        {"Sound2.wav", 0.05, 0.6},  // landing thud
        {"Sound3.wav", 0.01, 0.1},  // the tick of every fall step: short
        {"Sound4.wav", 0.2, 2.0},  {"Sound5.wav", 0.2, 2.0},
        {"Sound6.wav", 0.2, 2.0},  {"Sound7.wav", 0.2, 2.0},
    };
    // Every listed wave must have a length range below, so adding a sound to the build's list
    // without a case here fails.
    for (const std::string& name : kFiles) {
        EXPECT_TRUE(fs::path(name).extension() != ".wav" ||
                    std::any_of(std::begin(cases), std::end(cases),
                                [&name](const Case& c) { return name == c.name; }))
            << name << ": a wave of the list without its length here";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wave w = ReadWave(kData / c.name);
        EXPECT_EQ(w.format, 1u);
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.bits, 16u);
        EXPECT_GE(w.rate, 22050u);
        EXPECT_GE(w.Seconds(), c.minSeconds);
        EXPECT_LE(w.Seconds(), c.maxSeconds);
        // Asserted rather than expected, because front() and back() below need at least one
        // sample.
        ASSERT_FALSE(w.samples.empty());
        // Audible, not clipped, and no click where it starts or stops.
        EXPECT_GT(w.Peak(), 3000);
        EXPECT_LT(w.Peak(), 32767);
        // A start or end far from zero would be heard as a click.
        EXPECT_LT(std::abs(w.samples.front()), 500);
        EXPECT_LT(std::abs(w.samples.back()), 500);
    }
}

TEST(SoundFiles, RowChimesGrowWithTheRowsAndTheTickIsTheSoftest) {
    std::vector<Wave> chimes;
    for (const char* name : {"Sound4.wav", "Sound5.wav", "Sound6.wav", "Sound7.wav"}) {
        chimes.push_back(ReadWave(kData / name));
    }
    // Each chime must be longer and louder than the one before; k = 1 compares Sound5 with Sound4,
    // hence the k + 4 in the message.
    for (std::size_t k = 1; k < chimes.size(); ++k) {
        EXPECT_GT(chimes[k].Seconds(), chimes[k - 1].Seconds()) << "chime " << k + 4;
        EXPECT_GT(chimes[k].Peak(), chimes[k - 1].Peak()) << "chime " << k + 4;
    }
    const int tick = ReadWave(kData / "Sound3.wav").Peak();
    for (const char* name : {"Sound1.wav", "Sound2.wav", "Sound4.wav"}) {
        EXPECT_LT(tick, ReadWave(kData / name).Peak()) << name;
    }
}

// What a player of the tune needs to know of a standard MIDI file.
struct Tune {
    unsigned format = 0, tracks = 0, division = 0;
    std::uint32_t endTick = 0;        // the last end-of-track
    // Starts at the largest value, so the first note-on's tick always wins the min.
    std::uint32_t firstNoteOn = ~0u;  // tick of the first sounding note
    std::uint32_t lastNoteOff = 0;
    std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter

    double Seconds() const {
        double seconds = 0;
        // Ticks before the first tempo event run at 500000 µs per quarter, the standard's default.
        std::uint32_t at = 0, uspq = 500000;  // the standard's default tempo
        for (const auto& [tick, value] : tempo) {
            // Sums each span at the tempo in force. For example, 480 ticks at division 480 and
            // 500000 µs gives 0.5 s, so 150 s at that tempo needs an endTick of 144000.
            seconds += static_cast<double>(tick - at) * uspq / division / 1e6;
            at = tick;
            uspq = value;
        }
        return seconds + static_cast<double>(endTick - at) * uspq / division / 1e6;
    }
};

// Decodes a MIDI variable-length number: 7 bits per byte, with the top bit meaning "more follows".
// For example, 0x81 0x00 gives 128. It advances `at` past the bytes it reads.
std::uint32_t VarLen(const std::string& b, std::size_t& at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const auto c = static_cast<std::uint8_t>(b.at(at++));
        v = (v << 7) | (c & 0x7f);
        if ((c & 0x80) == 0) {
            return v;
        }
    }
    ADD_FAILURE() << "variable-length number longer than four bytes";
    return v;
}

Tune ReadTune(const fs::path& path) {
    const std::string b = ReadFile(path);
    Tune t;
    EXPECT_EQ(b.substr(0, 4), "MThd");
    EXPECT_EQ(BE(b, 4, 4), 6u);
    t.format = BE(b, 8, 2);
    t.tracks = BE(b, 10, 2);
    t.division = BE(b, 12, 2);
    // A set top bit in the division field would mean SMPTE frames, which Seconds() cannot convert.
    EXPECT_EQ(t.division & 0x8000, 0u) << "ticks per quarter, not SMPTE time";
    unsigned chunks = 0;
    for (std::size_t at = 14; at < b.size();) {
        EXPECT_EQ(b.substr(at, 4), "MTrk");
        // A track ends 8 header bytes plus its declared length after its start; the next track is
        // read from there.
        const std::size_t end = at + 8 + BE(b, at + 4, 4);
        EXPECT_LE(end, b.size());
        ++chunks;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        for (std::size_t p = at + 8; p < end && !ended;) {
            tick += VarLen(b, p);
            auto byte = static_cast<std::uint8_t>(b.at(p));
            // A byte with its top bit clear is already data, so the previous status is kept
            // (running status) and `p` is not advanced.
            if (byte & 0x80) {
                status = byte;
                ++p;
            }
            if (status == 0xff) {
                const auto type = static_cast<std::uint8_t>(b.at(p++));
                const std::uint32_t len = VarLen(b, p);
                // Type 0x51 is a set-tempo event with a 3-byte µs-per-quarter value, and type 0x2f
                // marks the end of a track.
                if (type == 0x51) {
                    t.tempo[tick] = BE(b, p, 3);
                } else if (type == 0x2f) {
                    ended = true;
                    // The end-of-track event must be the last bytes of its chunk; trailing bytes
                    // after it fail here.
                    EXPECT_EQ(p + len, end) << "end of track is the last event";
                    // With several tracks, the tune ends at the latest end-of-track among them.
                    t.endTick = std::max(t.endTick, tick);
                }
                p += len;
            } else if (status == 0xf0 || status == 0xf7) {
                // System-exclusive events carry their own length and are skipped whole.
                p += VarLen(b, p);
            } else {
                const unsigned kind = status & 0xf0;
                const auto velocity = static_cast<std::uint8_t>(b.at(p + 1));
                // A note-on with velocity 0 counts as a note-off, as in MIDI practice.
                if (kind == 0x90 && velocity > 0) {
                    t.firstNoteOn = std::min(t.firstNoteOn, tick);
                } else if (kind == 0x80 || kind == 0x90) {
                    t.lastNoteOff = std::max(t.lastNoteOff, tick);
                }
                // Program change (0xc0) and channel pressure (0xd0) carry one data byte; the other
                // channel messages carry two.
                p += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
            }
        }
        EXPECT_TRUE(ended) << "track " << chunks << " has its end-of-track event";
        at = end;
    }
    // The header's track count must match the number of MTrk chunks actually found.
    EXPECT_EQ(chunks, t.tracks);
    return t;
}

// The game plays the tune again every 150 s: it lasts as long, so that the
// new start follows its end without a gap.
TEST(SoundFiles, TuneIsAStandardMidiFileOfTwoMinutesAndAHalf) {
    const Tune t = ReadTune(kData / "Pulzan32.mid");
    EXPECT_LE(t.format, 1u);
    EXPECT_GT(t.division, 0u);
    EXPECT_FALSE(t.tempo.empty());
    EXPECT_NEAR(t.Seconds(), 150.0, 0.5);
    // It sounds from its first beat and ends with its last note, so a play
    // command after its end starts it again without a gap of its own.
    EXPECT_LT(t.firstNoteOn, t.division);
    EXPECT_LE(t.lastNoteOff, t.endTick);
    // Together with the line above, this keeps the last note-off within one quarter before the
    // end, so the tune has no long silent tail.
    EXPECT_GT(t.lastNoteOff + t.division, t.endTick);
}

// The game names a sound file by its name alone, in its sources: each name
// there is in the build's list, which holds no other, and data/ holds no
// sound file outside it. A file left out of the list would never be copied
// beside the program, and the game would play the default sound instead.
TEST(SoundFiles, TheBuildListsEveryFileTheGameNamesAndNoOther) {
    std::set<std::string> named;
    // Captures a quoted literal without slashes that ends in .wav or .mid. For example,
    // "Sound3.wav" yields Sound3.wav, while "x/Sound3.wav" is not matched.
    const std::regex literal("\"([^\"/]+\\.(wav|mid))\"");
    for (const char* folder : {"game", "sound", "store", "ui"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string text = ReadFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
                 it != std::sregex_iterator(); ++it) {
                named.insert((*it)[1]);
            }
        }
    }
    // Set equality fails both on a name the sources use that the list lacks, and on a listed name
    // no source uses.
    EXPECT_EQ(named, std::set<std::string>(kFiles.begin(), kFiles.end()));
    for (const auto& entry : fs::directory_iterator(kData)) {
        // Only files with a sound extension are held to the list; any other file in data/ is
        // ignored.
        EXPECT_TRUE(!IsSoundFile(entry.path()) || Listed(entry.path().filename().string()))
            << entry.path().filename() << " lies in data/ but the build does not copy it";
    }
}

TEST(SoundFiles, BuildCopiesThemBesideTheExecutable) {
    for (const std::string& name : kFiles) {
        EXPECT_TRUE(fs::is_regular_file(kBuild / name)) << name;
        // Compares contents as well as existence, so a stale copy beside the executable fails.
        EXPECT_EQ(ReadFile(kBuild / name), ReadFile(kData / name)) << name;
    }
}

TEST(SoundFiles, GeneratorReproducesTheCommittedFiles) {
    // The process id in the name keeps concurrent test runs from sharing one directory.
    const fs::path dir =
        fs::temp_directory_path() / ("pulzan_sounds_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Both paths are quoted so that spaces in them survive the shell.
    const std::string command =
        std::string("\"") + places::kSoundsTool + "\" \"" + dir.string() + "\"";
    // A non-zero exit status from the generator stops the test before any files are compared.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_TRUE(Listed(entry.path().filename().string()))
            << entry.path().filename() << " is made but the build does not copy it";
    }
    for (const std::string& name : kFiles) {
        const std::string made = ReadFile(dir / name);
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == ReadFile(kData / name)) << name << " differs from data/";
    }
    // Only reached when the assertion above has passed; a failed run leaves the directory behind.
    fs::remove_all(dir);
}

}  // namespace
