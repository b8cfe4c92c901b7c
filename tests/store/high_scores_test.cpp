// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/high_scores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/end_game.h"
#include "support/file_helpers.h"
#include "support/score_table.h"
#include "support/scripted_test.h"
#include "ui/frm_high_score.h"

namespace {

using namespace game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kDefaultFile = "Naide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\n";
const std::string kPrompt = "Norabona!\r\nBona Puntuación!\r\nIntroduza\u00B4l so nome";

class HighScoresTest : public ScriptedTest {
  protected:
    std::string UserFile() const { return h.userDataDir + "/scores.lst"; }
};

const std::string kFive = "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n";

TEST_F(HighScoresTest, FirstStartCreatesTheDefaultFile) {
    ScrambleTable();
    store::LoadHighScores();
    EXPECT_EQ(ReadFile(Scores()), kDefaultFile);
    EXPECT_EQ(kDefaultFile.size(), 45u);
    EXPECT_EQ(CurrentTable(), std::vector<Entry>(5, Entry{"Naide", 0}));
    EXPECT_FALSE(Exists(UserFile()));
}

TEST_F(HighScoresTest, ScoreGoesInAboveTheFirstEntryItReaches) {
    const struct {
        int score;
        std::string file;
    } cases[] = {
        {600, "Zoe:600\r\nAna:500\r\nBea:400\r\nCris:300\r\nDani:200\r\n"},
        {500, "Zoe:500\r\nAna:500\r\nBea:400\r\nCris:300\r\nDani:200\r\n"},
        {300, "Ana:500\r\nBea:400\r\nZoe:300\r\nCris:300\r\nDani:200\r\n"},
        {301, "Ana:500\r\nBea:400\r\nZoe:301\r\nCris:300\r\nDani:200\r\n"},
        {100, "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nZoe:100\r\n"},
        {70000, "Zoe:70000\r\nAna:500\r\nBea:400\r\nCris:300\r\nDani:200\r\n"},
    };
    for (const auto& c : cases) {
        WriteFile(Scores(), kFive);
        h.ClearLog();
        EndGameWith(h, c.score, "Zoe");
        EXPECT_EQ(ReadFile(Scores()), c.file) << c.score;
        EXPECT_THAT(h.Calls("InputBox"), ElementsAre("InputBox " + kPrompt + "|Fandol"));
        EXPECT_THAT(h.Calls("Show"), ElementsAre("Show HighScore modal")) << c.score;
    }
}

TEST_F(HighScoresTest, ZeroEntersTheDefaultTable) {
    EndGameWith(h, 0, "Xuan");
    EXPECT_EQ(ReadFile(Scores()), "Xuan:0\r\n" + kDefaultFile.substr(0, 36));
}

TEST_F(HighScoresTest, LowerThanAllFiveAsksSavesAndShowsNothing) {
    WriteFile(Scores(), kFive);
    EndGameWith(h, 99, "Zoe");
    EXPECT_THAT(h.Calls("InputBox"), IsEmpty());
    EXPECT_THAT(h.Calls("Show"), IsEmpty());
    EXPECT_THAT(h.Calls("Label"), IsEmpty());
    EXPECT_EQ(ReadFile(Scores()), kFive);
}

TEST_F(HighScoresTest, DialogShowsTheNewTable) {
    WriteFile(Scores(), kFive);
    EndGameWith(h, 450, "");  // cancelled: the entry is made with an empty name
    EXPECT_EQ(ReadFile(Scores()), "Ana:500\r\n:450\r\nBea:400\r\nCris:300\r\nDani:200\r\n");
    EXPECT_THAT(h.Calls("Label"), ElementsAre("Label HighName 1|Ana", "Label HighScore 1|500",
                                              "Label HighName 2|", "Label HighScore 2|450",
                                              "Label HighName 3|Bea", "Label HighScore 3|400",
                                              "Label HighName 4|Cris", "Label HighScore 4|300",
                                              "Label HighName 5|Dani", "Label HighScore 5|200"));
    store::LoadHighScores();
    EXPECT_EQ(CurrentTable()[1], (Entry{"", 450}));
}

TEST_F(HighScoresTest, TheTableOnDiskCountsAtGameEnd) {
    store::LoadHighScores();
    WriteFile(Scores(), kFive);  // another run changed it meanwhile
    EndGameWith(h, 50, "Zoe");
    EXPECT_THAT(h.Calls("InputBox"), IsEmpty());
}

TEST_F(HighScoresTest, NamesComeBackWholeThroughAFile) {
    const char* const names[] = {"a:b", "12:34", ":", "Ñandú", "José María", "x::", "  "};
    for (const char* name : names) {
        std::filesystem::remove(Scores());
        EndGameWith(h, 77, name);
        ScrambleTable();
        store::LoadHighScores();
        EXPECT_EQ(CurrentTable()[0], (Entry{name, 77})) << name;
    }
}

// A name is shown at once as the file holds it, not only after the next
// start: the letter that cp1252 cannot hold is a "?" in the table shown right
// after the entry, too.
TEST_F(HighScoresTest, NamesAreStoredAndShownInCp1252) {
    EndGameWith(h, 9, "Ñ\u0416");  // Ñ and a Cyrillic letter that cp1252 cannot hold
    EXPECT_EQ(ReadFile(Scores()).substr(0, 6), "\xD1?:9\r\n");
    EXPECT_EQ(h.Calls("Label HighName 1"), std::vector<std::string>{"Label HighName 1|Ñ?"});
    EXPECT_EQ(HighNames[1], "Ñ?");
    store::LoadHighScores();
    EXPECT_EQ(HighNames[1], "Ñ?");
}

TEST_F(HighScoresTest, BrokenFilesNeverCrashAndGiveDefaultsWhereUnreadable) {
    const Entry naide{"Naide", 0};
    const struct {
        const char* name;
        std::string bytes;
        Table table;
    } cases[] = {
        {"empty", "", {naide, naide, naide, naide, naide}},
        {"short", "Ana:5\r\nBea:4\r\n", {{"Ana", 5}, {"Bea", 4}, naide, naide, naide}},
        {"no colon", "Ana:5\r\nBea\r\n\r\nCris:3", {{"Ana", 5}, naide, naide, {"Cris", 3}, naide}},
        {"unix line ends",
         "A:5\nB:4\nC:3\nD:2\nE:1\n",
         {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}},
        {"mac line ends",
         "A:5\rB:4\rC:3\rD:2\rE:1",
         {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}},
        {"odd scores",
         "A:12abc\r\nB: 7\r\nC:x\r\nD:\r\nE:2.5",
         {{"A", 12}, {"B", 7}, {"C", 0}, {"D", 0}, {"E", 2.5}}},
        {"more than five",
         kFive + "Fran:50\r\n",
         {{"Ana", 500}, {"Bea", 400}, {"Cris", 300}, {"Dani", 200}, {"Eva", 100}}},
        {"junk",
         std::string("\x00\xff\x81:\x80\x01\r\n\xfe\xfe\xfe", 11),
         {{std::string(1, '\0') + "ÿ\xC2\x81", 0}, naide, naide, naide, naide}},
    };
    for (const auto& c : cases) {
        WriteFile(Scores(), c.bytes);
        ScrambleTable();
        store::LoadHighScores();
        EXPECT_EQ(CurrentTable(), c.table) << c.name;
        EXPECT_EQ(ReadFile(Scores()), c.bytes) << c.name << ": loading changes nothing";
    }
}

TEST_F(HighScoresTest, SaveReplacesTheWholeFile) {
    WriteFile(Scores(), kFive + "Fran:50\r\nGil:40\r\n");
    EndGameWith(h, 150, "Zoe");
    EXPECT_EQ(ReadFile(Scores()), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nZoe:150\r\n");
}

TEST_F(HighScoresTest, UnreadableFileIsNotReplacedByDefaults) {
    std::filesystem::create_directories(Scores());  // a directory in its place
    ScrambleTable();
    store::LoadHighScores();
    EXPECT_EQ(CurrentTable(), std::vector<Entry>(5, Entry{"Naide", 0}));
    EXPECT_TRUE(std::filesystem::is_directory(Scores()));
    EXPECT_FALSE(Exists(UserFile()));
}

// The program directory cannot be written: the table moves to the user's
// data directory, and that copy is the one read from then on.
TEST_F(HighScoresTest, ReadOnlyProgramDirectoryUsesTheUserCopy) {
    h.appPath = UnwritableDir(h.root, "app");
    store::LoadHighScores();
    EXPECT_EQ(ReadFile(UserFile()), kDefaultFile);
    EndGameWith(h, 10, "Ana");
    EndGameWith(h, 20, "Bea");
    EXPECT_EQ(ReadFile(UserFile()), "Bea:20\r\nAna:10\r\n" + kDefaultFile.substr(0, 27));
}

// Both copies count: the table is written beside the program, and the
// entries of the user's copy are merged in. Ties keep the entries of the copy
// written to first; an entry both copies hold counts once.
TEST_F(HighScoresTest, TheUsersCopyIsMergedIntoTheOneWrittenTo) {
    WriteFile(Scores(), kFive);
    const std::string user = "Newer:900\r\nBea:400\r\nUla:300\r\n";
    WriteFile(UserFile(), user);
    store::LoadHighScores();
    EXPECT_THAT(CurrentTable(),
                ElementsAre(Entry{"Newer", 900}, Entry{"Ana", 500}, Entry{"Bea", 400},
                            Entry{"Cris", 300}, Entry{"Ula", 300}));
    EndGameWith(h, 1000, "Top");
    EXPECT_EQ(ReadFile(Scores()), "Top:1000\r\nNewer:900\r\nAna:500\r\nBea:400\r\nCris:300\r\n");
    EXPECT_EQ(ReadFile(UserFile()), user);
}

// A clock that stamps one copy hours ahead of the other changes nothing: the
// entries of every game stay.
TEST_F(HighScoresTest, TimeStampsDoNotDecideWhichEntriesCount) {
    for (const bool appAhead : {true, false}) {
        WriteFile(Scores(), kFive);
        WriteFile(UserFile(), "Uxe:50\r\n");
        const std::string ahead = appAhead ? Scores() : UserFile();
        std::filesystem::last_write_time(
            ahead, std::filesystem::last_write_time(ahead) + std::chrono::hours(3));
        EndGameWith(h, 450, "First");
        EndGameWith(h, 350, "Second");
        ScrambleTable();
        store::LoadHighScores();
        EXPECT_THAT(CurrentTable(),
                    ElementsAre(Entry{"Ana", 500}, Entry{"First", 450}, Entry{"Bea", 400},
                                Entry{"Second", 350}, Entry{"Cris", 300}))
            << (appAhead ? "the program's copy ahead" : "the user's copy ahead");
    }
}

// The user's copy exists but cannot be used (a directory in its place): the
// saves go beside the program, and a new start reads them there.
TEST_F(HighScoresTest, ASaveThatFailsAtOnePlaceTriesTheOther) {
    WriteFile(Scores(), kFive);
    std::filesystem::create_directories(UserFile());
    EndGameWith(h, 450, "Zoe");
    EndGameWith(h, 250, "Xuan");
    EXPECT_EQ(ReadFile(Scores()), "Ana:500\r\nZoe:450\r\nBea:400\r\nCris:300\r\nXuan:250\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(UserFile()));
    ScrambleTable();
    store::LoadHighScores();
    EXPECT_EQ(CurrentTable()[4], (Entry{"Xuan", 250}));
}

// Without a program directory (it could not be found) the table lives in the
// user's data directory; no path is built from the empty directory.
TEST_F(HighScoresTest, NoProgramDirectoryUsesTheUserCopyOnly) {
    h.appPath = "";
    const bool rootHadOne = Exists("/scores.lst");
    store::LoadHighScores();
    EndGameWith(h, 10, "Ana");
    EXPECT_EQ(ReadFile(UserFile()), "Ana:10\r\n" + kDefaultFile.substr(0, 36));
    EXPECT_EQ(Exists("/scores.lst"), rootHadOne);
}

// A save through a symbolic link replaces the file it leads to.
TEST_F(HighScoresTest, AScoreFileThatIsALinkStaysALink) {
    WriteFile(h.root + "/dotfiles/scores.lst", kFive);
    std::filesystem::create_symlink(h.root + "/dotfiles/scores.lst", Scores());
    EndGameWith(h, 450, "Zoe");
    EXPECT_TRUE(std::filesystem::is_symlink(Scores()));
    EXPECT_EQ(ReadFile(h.root + "/dotfiles/scores.lst").substr(0, 18), "Ana:500\r\nZoe:450\r\n");
}

TEST_F(HighScoresTest, NowhereToWriteKeepsTheRunsEntriesInMemory) {
    h.appPath = UnwritableDir(h.root, "app");
    h.userDataDir = UnwritableDir(h.root, "data");
    ScrambleTable();
    store::LoadHighScores();
    EXPECT_EQ(CurrentTable(), std::vector<Entry>(5, Entry{"Naide", 0}));
    EndGameWith(h, 10, "Ana");
    EndGameWith(h, 5, "Bea");  // the load at game end keeps Ana
    EndGameWith(h, 20, "Cris");
    store::LoadHighScores();
    EXPECT_THAT(CurrentTable(), ElementsAre(Entry{"Cris", 20}, Entry{"Ana", 10}, Entry{"Bea", 5},
                                            Entry{"Naide", 0}, Entry{"Naide", 0}));
}

TEST_F(HighScoresTest, ShowHighScoresWritesEveryLabelThenShowsModally) {
    for (int i = 1; i <= 5; ++i) {
        HighNames[i] = "N" + std::to_string(i);
        HighScores[i] = i == 3 ? 2.5 : 1000 * i;
    }
    ui::ShowHighScores();
    EXPECT_THAT(
        h.Calls(""),
        ElementsAre("Label HighName 1|N1", "Label HighScore 1|1000", "Label HighName 2|N2",
                    "Label HighScore 2|2000", "Label HighName 3|N3", "Label HighScore 3|2.5",
                    "Label HighName 4|N4", "Label HighScore 4|4000", "Label HighName 5|N5",
                    "Label HighScore 5|5000", "Load HighScore", "Show HighScore modal"));
}

}  // namespace
