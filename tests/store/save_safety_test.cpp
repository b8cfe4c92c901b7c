// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves that must not spoil the files: a typed name with a line end in it,
// and temporary files left behind by a run that was killed mid-save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/game_state.h"
#include "host/text_file.h"
#include "store/high_scores.h"
#include "support/file_helpers.h"
#include "support/scripted_test.h"

namespace {

using namespace game;

using SaveSafetyTest = ScriptedTest;

// A pasted name with line ends would split its record; it is kept as one
// line, and the other four entries stay in their places.
TEST_F(SaveSafetyTest, LineEndsInATypedNameBecomeBlanks) {
    WriteFile(Scores(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
    Game.Score = 450;
    h.onInputBox = [](const std::string&, const std::string&) { return "Xu\r\nan:9\rZ\n"; };
    store::CheckHighScore();
    EXPECT_EQ(ReadFile(Scores()),
              "Ana:500\r\nXu  an:9 Z :450\r\nBea:400\r\nCris:300\r\nDani:200\r\n");
    EXPECT_EQ(HighNames[2], "Xu  an:9 Z ");
    store::LoadHighScores();
    EXPECT_EQ(HighNames[2], "Xu  an:9 Z ");
    EXPECT_EQ(HighScores[2], 450);
    EXPECT_EQ(HighNames[5], "Dani");
}

// A save killed before its rename leaves its temporary file; the next save
// of the same file removes those whose process is gone, and nothing else.
TEST_F(SaveSafetyTest, SaveRemovesTheTemporariesOfKilledSaves) {
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string kept[] = {
        ".scores.lst.tmp1-0",                                   // pid 1 always runs
        ".scores.lst.tmp" + std::to_string(::getpid()) + "-7",  // this process
        ".other.lst.tmp" + dead + "-0",                         // another file's
        "scores.lst.tmp" + dead + "-0",                         // not a temporary name
        ".scores.lst.tmp" + dead + "-",                         // no counter
        ".scores.lst.tmpx" + dead + "-0",
        ".scores.lst.tmp-" + dead,
        ".scores.lst.tmp0-0",
    };
    for (const std::string& name : kept) {
        WriteFile(h.appPath + "/" + name, "x");
    }
    WriteFile(h.appPath + "/.scores.lst.tmp" + dead + "-0", "half a sa");
    WriteFile(h.appPath + "/.scores.lst.tmp" + dead + "-12", "");

    ASSERT_TRUE(host::ReplaceFile(Scores(), "Ana:5\r\n"));
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(h.appPath)) {
        left.insert(e.path().filename().string());
    }
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("scores.lst");
    EXPECT_EQ(left, expected);
}

}  // namespace
