// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files far larger than the game ever writes: they are read without fault,
// only what counts is taken from them, and a save writes a normal file.
#include <gtest/gtest.h>

#include <string>

#include "fault_support.h"
#include "store/settings.h"

namespace {

using faults::ReadBytes;
using faults::WriteBytes;

constexpr std::size_t kBig = 4 << 20;

class BigFilesTest : public ::testing::Test {
  protected:
    BigFilesTest() {
        Pulzan::ResetModule();
        host::Set(&h);
        h.appPath = s.app();
        h.configDir = s.config();
        h.userDataDir = s.data();
    }
    ~BigFilesTest() override { host::Set(nullptr); }
    host::ScriptedHost h;
    faults::Scratch s;
};

TEST_F(BigFilesTest, ScoreFilesOfMegabytes) {
    const faults::Entry naide{"Naide", 0};
    const std::string five = "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n";
    const struct {
        const char* name;
        std::string bytes;
        faults::Table table;
    } cases[] = {
        {"one line without a colon", std::string(kBig, 'x'), {naide, naide, naide, naide, naide}},
        {"five records, then junk",
         five + std::string(kBig, '\xfe'),
         {{"Ana", 500}, {"Bea", 400}, {"Cris", 300}, {"Dani", 200}, {"Eva", 100}}},
        {"a name of four megabytes",
         std::string(kBig, 'n') + ":12\r\n",
         {{std::string(kBig, 'n'), 12}, naide, naide, naide, naide}},
    };
    for (const auto& c : cases) {
        WriteBytes(s.scores(), c.bytes);
        Pulzan::LoadHighScores();
        EXPECT_TRUE(faults::CurrentTable() == c.table) << c.name;
        EXPECT_EQ(ReadBytes(s.scores()).size(), c.bytes.size()) << c.name;

        // A save writes the five records and nothing of the rest.
        faults::EndGameWith(h, 1000, "Top");
        std::string expected = "Top:1000\r\n";
        for (int i = 0; i < 4; ++i) {
            expected += c.table[i].name + ":" + std::to_string(int(c.table[i].score)) + "\r\n";
        }
        EXPECT_TRUE(ReadBytes(s.scores()) == expected) << c.name;
    }
}

TEST_F(BigFilesTest, SettingsFileOfMegabytes) {
    std::string junk;
    while (junk.size() < kBig) {
        junk += "Starting Level=9\r\n[Pulzan3]\r\n\x01\x02 = \xff\r\n";
    }
    const std::string file = junk + "[Pulzan32]\r\nStarting Level=6\r\nFill Lines=True\r\n";
    WriteBytes(s.ini(), file);
    Pulzan::LoadSettings();
    EXPECT_EQ(Pulzan::StartingLevel, 6);
    EXPECT_TRUE(Pulzan::FillLines);
    EXPECT_TRUE(ReadBytes(s.ini()) == file);

    // A save changes its own lines and keeps every other byte.
    Pulzan::StartingLevel = 2;
    Pulzan::SaveSettings();
    const std::string saved = ReadBytes(s.ini());
    EXPECT_EQ(saved.substr(0, junk.size()), junk);
    EXPECT_EQ(saved.substr(junk.size()),
              "[Pulzan32]\r\nStarting Level=2\r\nFill Lines=True\r\nPlay Sounds=False\r\n"
              "Hide Splash=False\r\n");
}

}  // namespace
