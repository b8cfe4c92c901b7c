// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/options.h"
#include "support/file_helpers.h"
#include "support/scripted_test.h"

namespace {

using namespace game;

const std::string kDefaultIni =
    "[Pulzan32]\r\n"
    "Starting Level=0\r\n"
    "Fill Lines=False\r\n"
    "Play Sounds=False\r\n"
    "Hide Splash=False\r\n";

class SettingsTest : public ScriptedTest {
  protected:
    void Give(const std::string& bytes) { WriteFile(Ini(), bytes); }
    // Options as a program before LoadSettings would never see them, so a
    // load that forgets one shows.
    void Scramble() {
        StartingLevel = 5;
        for (const FlagOption& o : kFlagOptions) {
            *o.flag = true;
        }
    }
    // The options as the defaults have them: level 0, every flag off.
    static void ExpectDefaults() {
        EXPECT_EQ(StartingLevel, 0);
        for (const FlagOption& o : kFlagOptions) {
            EXPECT_FALSE(*o.flag) << o.key;
        }
    }
};

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
    Scramble();
    std::filesystem::remove_all(h.configDir);  // the directory is made too
    store::LoadSettings();
    EXPECT_EQ(ReadFile(Ini()), kDefaultIni);
    ExpectDefaults();
}

// The level is the first character of its value once unquoted blanks and one
// pair of quotes are gone. Only a space is a blank: it writes the defaults
// over all four keys; any other character (a tab among them) keeps the file
// and the flags as they are.
TEST_F(SettingsTest, LevelIsTheFirstCharacterOfItsValue) {
    const struct {
        const char* stored;
        double level;
        bool defaults;  // the defaults are written over the file
    } cases[] = {
        {"7", 7, false},       {"12", 1, false},   {"x5", 0, false},    {"-3", 0, false},
        {"9", 9, false},       {" 5", 5, false},   {"\"8\"", 8, false}, {"\"\t\"", 0, false},
        {"\"\t7\"", 0, false}, {"\" \"", 0, true}, {"\" 3\"", 0, true},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("[Pulzan32]\r\nStarting Level=") + c.stored +
                                 "\r\nFill Lines=True\r\nPlay Sounds=True\r\nHide Splash=True\r\n";
        Give(file);
        Scramble();
        store::LoadSettings();
        EXPECT_EQ(StartingLevel, c.level) << c.stored;
        EXPECT_EQ(ReadFile(Ini()), c.defaults ? kDefaultIni : file) << c.stored;
        EXPECT_EQ(FillLines + PlaySounds + HideSplash, c.defaults ? 0 : 3) << c.stored;
    }
}

TEST_F(SettingsTest, OnlyACapitalTIsTrue) {
    const struct {
        const char* stored;
        bool value;
    } cases[] = {
        {"True", true}, {"Tx", true},     {"T", true}, {"true", false}, {"1", false},
        {"Yes", false}, {"False", false}, {"", false}, {" True", true},
    };
    for (const auto& c : cases) {
        for (const char* key : {"Fill Lines", "Play Sounds", "Hide Splash"}) {
            Give(std::string("[Pulzan32]\r\nStarting Level=3\r\n") + key + "=" + c.stored + "\r\n");
            Scramble();
            store::LoadSettings();
            const bool got = std::string(key) == "Fill Lines"    ? FillLines
                             : std::string(key) == "Play Sounds" ? PlaySounds
                                                                 : HideSplash;
            EXPECT_EQ(got, c.value) << key << "=" << c.stored;
            EXPECT_EQ(FillLines + PlaySounds + HideSplash, c.value ? 1 : 0) << "missing keys";
            EXPECT_EQ(StartingLevel, 3);
        }
    }
}

TEST_F(SettingsTest, NoLevelCharacterRewritesAllFourBeforeTheFlagsAreRead) {
    const char* const levels[] = {"", "Starting Level=\r\n", "Starting Level= \r\n"};
    for (const char* level : levels) {
        Give(std::string("[Pulzan32]\r\n") + level +
             "Fill Lines=True\r\nPlay Sounds=True\r\nHide Splash=True\r\n");
        Scramble();
        store::LoadSettings();
        ExpectDefaults();
        const std::string file = ReadFile(Ini());
        EXPECT_NE(file.find("Starting Level=0\r\n"), std::string::npos) << file;
        EXPECT_NE(file.find("Fill Lines=False\r\n"), std::string::npos) << file;
    }
}

TEST_F(SettingsTest, SaveKeepsOtherSectionsAndLines) {
    Give(
        "; written by hand\r\n"
        "[Other]\r\n"
        "Starting Level=9\r\n"
        "\r\n"
        "[Pulzan32]\r\n"
        "Hide Splash=True\r\n"
        "Extra=kept\r\n"
        "Fill Lines=False\r\n");
    StartingLevel = 4;
    FillLines = true;
    PlaySounds = true;
    HideSplash = false;
    store::SaveSettings();
    EXPECT_EQ(ReadFile(Ini()),
              "; written by hand\r\n"
              "[Other]\r\n"
              "Starting Level=9\r\n"
              "\r\n"
              "[Pulzan32]\r\n"
              "Hide Splash=False\r\n"
              "Extra=kept\r\n"
              "Fill Lines=True\r\n"
              "Starting Level=4\r\n"
              "Play Sounds=True\r\n");
    Scramble();
    store::LoadSettings();
    EXPECT_EQ(StartingLevel, 4);
    EXPECT_TRUE(FillLines);
    EXPECT_TRUE(PlaySounds);
    EXPECT_FALSE(HideSplash);
}

TEST_F(SettingsTest, SavedLevelReadsBack) {
    for (int level = 0; level <= 9; ++level) {
        StartingLevel = level;
        store::SaveSettings();
        StartingLevel = -1;
        store::LoadSettings();
        EXPECT_EQ(StartingLevel, level);
    }
}

TEST_F(SettingsTest, UnixLineEndsRead) {
    Give("[Pulzan32]\nStarting Level=6\nFill Lines=True\nPlay Sounds=False\nHide Splash=True\n");
    store::LoadSettings();
    EXPECT_EQ(StartingLevel, 6);
    EXPECT_TRUE(FillLines);
    EXPECT_FALSE(PlaySounds);
    EXPECT_TRUE(HideSplash);
}

TEST_F(SettingsTest, UnwritableLocationKeepsDefaultsInMemory) {
    h.configDir = UnwritableDir(h.root, "config");
    Scramble();
    store::LoadSettings();
    ExpectDefaults();
    StartingLevel = 8;
    store::SaveSettings();  // fails; the values stay
    EXPECT_EQ(StartingLevel, 8);
    EXPECT_FALSE(Exists(Ini()));
}

TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndStaysAlone) {
    std::filesystem::create_directories(Ini());  // a directory where the file should be
    Scramble();
    store::LoadSettings();
    ExpectDefaults();
    EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

// Without a settings directory (no home directory) the options live in
// memory; no path is built from the empty directory.
TEST_F(SettingsTest, NoSettingsDirectoryKeepsTheOptionsInMemory) {
    h.configDir = "";
    const bool rootHadOne = Exists("/Pulzan32.ini");
    Scramble();
    store::LoadSettings();
    ExpectDefaults();
    StartingLevel = 4;
    store::SaveSettings();
    EXPECT_EQ(StartingLevel, 4);
    EXPECT_EQ(Exists("/Pulzan32.ini"), rootHadOne);
}

// A settings file that is a symbolic link stays one; the file it leads to
// takes the options.
TEST_F(SettingsTest, ASettingsFileThatIsALinkStaysALink) {
    WriteFile(h.root + "/dotfiles/Pulzan32.ini", "[Pulzan32]\r\nStarting Level=3\r\n");
    std::filesystem::create_symlink(h.root + "/dotfiles/Pulzan32.ini", Ini());
    store::LoadSettings();
    EXPECT_EQ(StartingLevel, 3);
    StartingLevel = 5;
    store::SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
    EXPECT_EQ(ReadFile(h.root + "/dotfiles/Pulzan32.ini").substr(0, 30),
              "[Pulzan32]\r\nStarting Level=5\r\n");
}

// Exactly size bytes of comment lines, each ending in CR LF.
std::string Comments(std::size_t size) {
    std::string out;
    while (out.size() < size) {
        const std::size_t left = size - out.size();
        const std::size_t line = left < 100 ? left : 50;
        out += "; " + std::string(line - 4, 'c') + "\r\n";
    }
    return out;
}

// The game's own saves never leave a file it would not read back whole, and
// so never one whose later saves it refuses: a file of comments just under
// the bound takes the section of the first start, and a file at the bound
// whose section is at its end grows by a byte when Fill Lines is unticked.
// Comments are dropped from the end, only as many as it takes.
TEST_F(SettingsTest, TheGamesOwnSavesStayWithinWhatALoadReads) {
    const std::string section =
        "[Pulzan32]\r\nStarting Level=4\r\nFill Lines=True\r\nPlay Sounds=True\r\nHide "
        "Splash=True\r\n";
    const struct {
        const char* name;
        std::string file;
        double level;  // as loaded at the start
        bool flags;
    } cases[] = {
        {"65,500 bytes of comments", Comments(65500), 0, false},
        {"64 KiB with the section at its end", Comments(65536 - section.size()) + section, 4, true},
    };
    for (const auto& c : cases) {
        Give(c.file);
        Scramble();
        store::LoadSettings();
        EXPECT_EQ(StartingLevel, c.level) << c.name;
        EXPECT_EQ(FillLines, c.flags) << c.name;
        // Two changes in the options dialog, each read back at the next start.
        for (const double level : {c.level, 6.0}) {
            StartingLevel = level;
            FillLines = false;
            PlaySounds = HideSplash = true;
            store::SaveSettings();
            Scramble();
            FillLines = true;
            store::LoadSettings();
            EXPECT_EQ(StartingLevel, level) << c.name;
            EXPECT_FALSE(FillLines) << c.name;
            EXPECT_TRUE(PlaySounds && HideSplash) << c.name;
        }
        const std::string saved = ReadFile(Ini());
        EXPECT_LE(saved.size(), 65536u) << c.name;
        EXPECT_EQ(saved.substr(0, 60000), c.file.substr(0, 60000)) << c.name;
        EXPECT_TRUE(h.Calls("MsgBox").empty()) << c.name;
    }
}

// Options that cannot be saved are kept for the run, and the player is told
// once; defaults that cannot be written at the start lose nothing and are
// not announced.
TEST_F(SettingsTest, OptionsThatCannotBeSavedAreAnnouncedOnce) {
    const std::string kMessage =
        "MsgBox Nun se pudieron guardar les opciones\r\nValen namás hasta que zarre\u00B4l "
        "xuegu|Pulzan32";
    const struct {
        const char* name;
        std::function<void(host::ScriptedHost&)> place;
    } cases[] = {
        {"a settings directory that cannot be made",
         [](host::ScriptedHost& h) { h.configDir = UnwritableDir(h.root, "config"); }},
        {"a directory in the place of the file",
         [](host::ScriptedHost& h) {
             std::filesystem::create_directories(h.configDir + "/Pulzan32.ini");
         }},
        {"a file longer than a load reads, not written by the game",
         [](host::ScriptedHost& h) {
             WriteFile(h.configDir + "/Pulzan32.ini",
                       "[Pulzan32]\r\nStarting Level=2\r\n" + Comments(70000));
         }},
    };
    for (const auto& c : cases) {
        host::ScriptedHost fresh;
        host::Set(&fresh);
        c.place(fresh);
        store::LoadSettings();
        EXPECT_TRUE(fresh.Calls("MsgBox").empty()) << c.name;
        for (const double level : {8.0, 9.0}) {
            StartingLevel = level;
            store::SaveSettings();
            EXPECT_EQ(StartingLevel, level) << c.name;
        }
        EXPECT_EQ(fresh.Calls("MsgBox"), std::vector<std::string>{kMessage}) << c.name;
    }
    host::Set(&h);
}

}  // namespace
