// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files far larger than the game ever writes, made here at run time: only a
// bounded prefix of each is read, what counts is taken from that prefix, and
// a settings file the game did not write is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fault_support.h"
#include "game/options.h"
#include "scratch_game_test.h"
#include "store/settings.h"

namespace {

constexpr std::size_t kHuge = 100u << 20;
// More than any one load or save of the game may read from one file.
constexpr std::size_t kReadBound = 1u << 20;

// head, then pattern repeated to kHuge bytes in all.
void WriteHuge(const std::string& path, const std::string& head, const std::string& pattern) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string chunk;
    while (chunk.size() < (1u << 20)) {
        chunk += pattern;
    }
    for (std::size_t n = head.size(); n < kHuge; n += chunk.size()) {
        out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), kHuge - n)));
    }
}

// Bytes this process has read through read calls so far (/proc/self/io).
std::size_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::size_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

// What shows that a file was not touched: the same inode, size and time.
std::string Identity(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    std::ostringstream out;
    out << st.st_ino << " " << st.st_size << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    return out.str();
}

class BigFilesTest : public faults::ScratchGameTest {};

// A settings file past the bound: the lines that end within it count, and
// the file is never rewritten, also when the options are saved.
TEST_F(BigFilesTest, SettingsFilesOfAHundredMegabytes) {
    const std::string section = "[Pulzan32]\r\nStarting Level=6\r\nFill Lines=True\r\n";
    const struct {
        const char* name;
        std::string head, pattern;
        double level;
        bool fill;
    } cases[] = {
        {"blank lines", "", "\r\n", 0, false},
        {"one line", "", "x", 0, false},
        {"the section, then blank lines", section, "\r\n", 6, true},
        {"the section after the bound", std::string(4 << 20, ';') + "\r\n" + section, "\n", 0,
         false},
    };
    for (const auto& c : cases) {
        WriteHuge(s.ini(), c.head, c.pattern);
        const std::string before = Identity(s.ini());
        game::StartingLevel = 9;
        game::HideSplash = true;
        const std::size_t read0 = BytesRead();
        store::LoadSettings();
        EXPECT_LT(BytesRead() - read0, kReadBound) << c.name;
        EXPECT_EQ(game::StartingLevel, c.level) << c.name;
        EXPECT_EQ(game::FillLines, c.fill) << c.name;
        EXPECT_FALSE(game::HideSplash) << c.name;

        // The options dialog saves: the values stay in memory, the file as it was.
        game::StartingLevel = 2;
        const std::size_t read1 = BytesRead();
        store::SaveSettings();
        EXPECT_LT(BytesRead() - read1, kReadBound) << c.name;
        EXPECT_EQ(game::StartingLevel, 2) << c.name;
        EXPECT_EQ(Identity(s.ini()), before) << c.name;
        EXPECT_TRUE(faults::Temporaries(s.config()).empty()) << c.name;
    }
}

// A score file past the bound: the lines that end within it count, a line
// the bound cuts gives the default entry, and a save writes the five records
// as always.
TEST_F(BigFilesTest, ScoreFilesOfAHundredMegabytes) {
    const faults::Entry naide{"Naide", 0};
    const std::string five = "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n";
    const struct {
        const char* name;
        std::string head, pattern;
        faults::Table table;
    } cases[] = {
        {"colons", "", ":", {naide, naide, naide, naide, naide}},
        {"blank lines", "", "\r\n", {naide, naide, naide, naide, naide}},
        {"five records, then junk",
         five,
         "\xfe",
         {{"Ana", 500}, {"Bea", 400}, {"Cris", 300}, {"Dani", 200}, {"Eva", 100}}},
        {"two records, then a line of 100 MB",
         "Ana:500\r\nBea:400\r\n",
         "7:",
         {{"Ana", 500}, {"Bea", 400}, naide, naide, naide}},
    };
    for (const auto& c : cases) {
        WriteHuge(s.scores(), c.head, c.pattern);
        const std::string before = Identity(s.scores());
        const std::size_t read0 = BytesRead();
        store::LoadHighScores();
        EXPECT_LT(BytesRead() - read0, kReadBound) << c.name;
        EXPECT_TRUE(faults::CurrentTable() == c.table) << c.name;
        EXPECT_EQ(Identity(s.scores()), before) << c.name << ": loading changes nothing";

        EndGameWith(h, 1000, "Top");
        std::string expected = "Top:1000\r\n";
        for (int i = 0; i < 4; ++i) {
            expected += c.table[i].name + ":" + std::to_string(int(c.table[i].score)) + "\r\n";
        }
        EXPECT_TRUE(ReadFile(s.scores()) == expected) << c.name;
    }
}

// The longest file the game itself writes, five names as long as the name
// box takes them, lies within the bound and is read whole.
TEST_F(BigFilesTest, TheLongestNamesTheGameWritesComeBackWhole) {
    for (int i = 1; i <= 5; ++i) {
        game::HighNames[i] = std::string(32767, static_cast<char>('a' + i));
        game::HighScores[i] = 1e15 - i;
    }
    const faults::Table table = faults::CurrentTable();
    store::SaveHighScores();
    game::ResetModule();
    store::LoadHighScores();
    EXPECT_TRUE(faults::CurrentTable() == table);
}

}  // namespace
