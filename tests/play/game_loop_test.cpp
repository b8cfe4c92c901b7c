// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole games on the virtual clock: the order of a pass as the player sees
// it, the drop, pauses, the wait across midnight and the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "play_support.h"
#include "ui/frm_pulzan.h"

namespace {

using namespace play_test;
using game::Game;
using host::MenuItem;

int SpawnRow(int kind) {
    return kind == 1 ? 1 : 2;
}

// Cells a fall step repaints: the squares left plus the squares newly covered.
int CellsOfAStep(int kind) {
    return kind == 1 ? 8 : kind == 7 ? 4 : 6;
}

const std::string kGameOver = "MsgBox Xuegu Fináu|Pulzan32";

// The set-up as it shows at the first game at level 0: three labels and a
// redraw that has nothing to repaint.
std::vector<Seen> Opening() {
    return {{0, "Label Score 0|0"}, {0, "Label Lines 0|0"}, {0, "Label Level 0|0"}, {0, "Draw 0"}};
}

std::vector<Seen> operator+(std::vector<Seen> a, const std::vector<Seen>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PlayTest, PassesSpawnFallLandAndCountInOrderOnePassPerTick) {
    const double t0 = h.now;
    Foresight f(t0);
    const int first = f.Kind(), second = f.Kind(), third = f.Kind();
    const int steps = 18 - SpawnRow(first);
    const double land = 0.5 * (steps + 1);
    Menu(t0 + land + 0.6 + 0.25, MenuItem::EndGame);

    ui::frmPulzan::mnuNewGame_Click();

    std::vector<Seen> want = Opening();
    want.push_back({0, "Next " + std::to_string(second)});
    want.push_back({0, "Draw 4"});
    for (int s = 1; s <= steps; ++s) {
        want.push_back({0.5 * s, "Draw " + std::to_string(CellsOfAStep(first))});
    }
    want = want + std::vector<Seen>{
                      {land, "Draw 0"},  // the step that finds the floor moves nothing
                      {land, "Draw 0"},  // no full row to clear
                      {land + 0.1, "Label Score 0|0"},
                      {land + 0.1, "Label Level 0|0"},
                      {land + 0.1, "Label Lines 0|0"},
                      {land + 0.6, "Next " + std::to_string(third)},
                      {land + 0.6, "Draw 4"},
                      {land + 0.85, kGameOver},
                  };
    EXPECT_TRUE(StartsWith(Digest(h, t0), want));
    EXPECT_EQ(Game.CurPiece, second);
}

TEST_F(PlayTest, GameEndsWithMusicOffThenMessageThenScoresThenMenus) {
    game::PlaySounds = true;
    int runningAtMessage = 99;
    h.onMsgBox = [&](const std::string&, const std::string&) {
        runningAtMessage = Game.GameRunning;
    };
    Menu(h.now + 1.0, MenuItem::EndGame);

    ui::frmPulzan::Click(MenuItem::NewGame);

    std::vector<std::string> seen;
    for (const auto& e : h.log) {
        for (const char* p : {"Menu ", "Mci ", "MsgBox ", "InputBox ", "Show "}) {
            if (e.text.rfind(p, 0) == 0) {
                seen.push_back(e.text.substr(0, e.text.find(' ', std::string(p).size())));
            }
        }
    }
    const std::vector<std::string> want = {
        "Menu NewGame", "Menu EndGame", "Menu HighScore", "Menu Pause", "Mci open", "Mci play",
        "Mci close", "MsgBox Xuegu",
        // A score of 0 still enters the default table.
        "InputBox Norabona!\r\nBona", "Show HighScore", "Menu NewGame", "Menu EndGame",
        "Menu HighScore", "Menu Pause"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(h.Calls("Menu"),
              (std::vector<std::string>{"Menu NewGame 0", "Menu EndGame 1", "Menu HighScore 0",
                                        "Menu Pause 1", "Menu NewGame 1", "Menu EndGame 0",
                                        "Menu HighScore 1", "Menu Pause 0"}));
    EXPECT_EQ(runningAtMessage, 0);
    EXPECT_EQ(Game.GameRunning, 0);
}

// Down gives one point per row the piece falls from the first press on, after
// the landing's row score; the piece falls without waiting.
TEST_F(PlayTest, DropEarnsTheRowsFallenSinceTheFirstPress) {
    struct Case {
        const char* name;
        bool atFloor;  // pressed when the piece rests on the floor, not yet landed
    };
    for (const Case& c : {Case{"at spawn", false}, Case{"on the floor", true}}) {
        SCOPED_TRACE(c.name);
        game::ResetModule();
        h.ClearLog();
        const double t0 = h.now;
        Foresight f(t0);
        const int first = f.Kind(), second = f.Kind(), third = f.Kind();
        double pressedAt = 0;
        int pressedRow = 0;
        Every(t0 + 0.05, 0.05, [&] {
            const bool ready = c.atFloor ? Game.PieceY == 18 : true;
            if (ready && !game::NewPieceDue) {
                pressedAt = h.now;
                pressedRow = Game.PieceY;
                ui::frmPulzan::Form_KeyDown(host::kKeyDown);
                ui::frmPulzan::Form_KeyDown(host::kKeyDown);  // a second press keeps the first row
                Menu(h.now + 0.75, MenuItem::EndGame);
                return true;
            }
            return false;
        });

        ui::frmPulzan::mnuNewGame_Click();

        const int bonus = 18 - pressedRow;
        EXPECT_EQ(pressedRow, c.atFloor ? 18 : SpawnRow(first));
        EXPECT_EQ(Game.Score, bonus);
        EXPECT_EQ(h.Calls("Label Score"),
                  (std::vector<std::string>{"Label Score 0|0", "Label Score 0|0",
                                            "Label Score 0|" + std::to_string(bonus)}));
        EXPECT_FALSE(game::Dropping);
        EXPECT_EQ(game::DropStartRow, 0);

        // The drop and the next spawn happen at the press; the new piece then
        // falls at the normal pace.
        const std::vector<Seen> seen = Digest(h, t0);
        std::size_t next = 0;
        while (next < seen.size() && seen[next].what != "Next " + std::to_string(third)) {
            ++next;
        }
        ASSERT_LT(next + 2, seen.size()) << ToText(seen);
        EXPECT_NEAR(seen[next].time, pressedAt - t0, 1e-9);
        EXPECT_EQ(seen[next + 1].what, "Draw 4");
        EXPECT_EQ(seen[next + 2].what, "Draw " + std::to_string(CellsOfAStep(second)));
        EXPECT_NEAR(seen[next + 2].time, pressedAt - t0 + 0.5, 0.01);
    }
}

// A long game plays on past 2^31 - 1 points, the limit of a 32-bit score:
// the row score and then the drop bonus of one landing carry it over, and
// the label, the high-score table and its file show the same digits.
TEST_F(PlayTest, AScorePastTheOld32BitLimitShowsAndSavesItsDigits) {
    const double t0 = h.now;
    Foresight f(t0);
    const int first = f.Kind();
    // The columns of the lowest squares of each kind as it enters.
    const std::vector<int> bottom[8] = {{},     {4, 5, 6, 7}, {4, 5, 6}, {4, 5, 6},
                                        {5, 6}, {4, 5},       {4, 5, 6}, {5, 6}};
    const std::int64_t start = 2147483647 - 40;
    Every(t0 + 0.05, 0.05, [&] {
        if (game::NewPieceDue) {
            return false;
        }
        Game.Score = start;
        // The bottom row full but under the piece: dropped, it fills the row.
        for (int c = 1; c <= 10; ++c) {
            if (std::find(bottom[first].begin(), bottom[first].end(), c) == bottom[first].end()) {
                Game.Board[c][18] = 7;
            }
        }
        ui::frmPulzan::Form_KeyDown(host::kKeyDown);
        Menu(h.now + 0.75, MenuItem::EndGame);
        return true;
    });
    h.onInputBox = [](const std::string&, const std::string&) { return std::string("Xuan"); };

    ui::frmPulzan::mnuNewGame_Click();

    const std::int64_t rowScore = start + 50;
    const std::int64_t total = rowScore + 18 - SpawnRow(first);
    EXPECT_EQ(Game.Lines, 1);
    EXPECT_EQ(Game.Score, total);
    const std::vector<std::string> labels = h.Calls("Label Score");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[labels.size() - 2], "Label Score 0|" + std::to_string(rowScore));
    EXPECT_EQ(labels.back(), "Label Score 0|" + std::to_string(total));
    EXPECT_EQ(h.labels[std::pair(host::Label::HighScore, 1)], std::to_string(total));
    EXPECT_EQ(ReadFile(Scores()),
              "Xuan:" + std::to_string(total) + "\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\n");
}

TEST_F(PlayTest, PauseLongerThanTheWaitFallsAtOnceOnResume) {
    const double t0 = h.now;
    Foresight f(t0);
    const int first = f.Kind(), second = f.Kind();
    Key(t0 + 0.2, host::kKeyP);
    Key(t0 + 3.0, host::kKeyP);
    Menu(t0 + 3.7, MenuItem::EndGame);

    ui::frmPulzan::mnuNewGame_Click();

    const std::string step = "Draw " + std::to_string(CellsOfAStep(first));
    const std::vector<Seen> want = Opening() + std::vector<Seen>{
                                                   {0, "Next " + std::to_string(second)},
                                                   {0, "Draw 4"},
                                                   {0.2, "Caption Pulzan|Pulzan32 - Pausao"},
                                                   {3.0, "Caption Pulzan|Pulzan32"},
                                                   {3.0, step},
                                                   {3.5, step},
                                                   {3.7, kGameOver},
                                               };
    EXPECT_TRUE(StartsWith(Digest(h, t0), want));
}

TEST_F(PlayTest, EndGameWhilePausedKeepsThePauseCaptionUntilALaterWaitEnds) {
    const double t0 = h.now;
    std::string captionAtMessage;
    h.onMsgBox = [&](const std::string&, const std::string&) {
        captionAtMessage = h.captions[host::Form::Pulzan];
    };
    Key(t0 + 0.2, host::kKeyP);
    Menu(t0 + 5.0, MenuItem::EndGame);

    ui::frmPulzan::mnuNewGame_Click();

    EXPECT_NEAR(h.now, t0 + 5.0, 0.01) << "the paused game ends at once";
    EXPECT_EQ(captionAtMessage, "Pulzan32 - Pausao");
    EXPECT_EQ(h.captions[host::Form::Pulzan], "Pulzan32 - Pausao");
    EXPECT_TRUE(game::Paused);

    // The next game starts unpaused; its first wait puts the caption back.
    const double t1 = h.now;
    bool pausedAtStart = true;
    At(t1, [&] { pausedAtStart = game::Paused; });
    Menu(t1 + 1.0, MenuItem::EndGame);
    const std::size_t from = h.log.size();
    ui::frmPulzan::mnuNewGame_Click();

    EXPECT_FALSE(pausedAtStart);
    std::vector<Seen> captions;
    for (const Seen& s : Digest(h, t1, from)) {
        if (s.what.rfind("Caption", 0) == 0) {
            captions.push_back(s);
        }
    }
    EXPECT_TRUE(StartsWith(captions, {{0.5, "Caption Pulzan|Pulzan32"}})) << ToText(captions);
    EXPECT_EQ(captions.size(), 1u);
}

TEST_F(PlayTest, MidnightEndsTheWaitEarlyAndRestartsTheMusic) {
    h.now = 86400.0 - 0.3;
    h.timeLimit = h.now + 3600.0;
    game::PlaySounds = true;
    const double t0 = h.now;
    Foresight f(t0);
    const int first = f.Kind(), second = f.Kind();
    Menu(t0 + 1.0, MenuItem::EndGame);

    ui::frmPulzan::mnuNewGame_Click();

    const std::string step = "Draw " + std::to_string(CellsOfAStep(first));
    const std::string tune = Tune();
    const std::vector<Seen> want = Opening() + std::vector<Seen>{
                                                   {0, "Mci open " + tune},
                                                   {0, "Mci play " + tune},
                                                   {0, "Next " + std::to_string(second)},
                                                   {0, "Draw 4"},
                                                   {0.3, step},  // at midnight, not at 0.5
                                                   {0.3, "Mci play " + tune},
                                                   {0.8, step},
                                                   {1.0, "Mci close " + tune},
                                                   {1.0, kGameOver},
                                               };
    EXPECT_TRUE(StartsWith(Digest(h, t0), want, 0.02));
}

TEST_F(PlayTest, MusicPlaysAgainEvery150SecondsOfALongPause) {
    game::PlaySounds = true;
    const double t0 = h.now;
    Key(t0 + 0.2, host::kKeyP);
    Key(t0 + 620.2, host::kKeyP);
    Menu(t0 + 621.0, MenuItem::EndGame);

    ui::frmPulzan::mnuNewGame_Click();

    std::vector<Seen> music;
    for (const Seen& s : Digest(h, t0)) {
        if (s.what.rfind("Mci", 0) == 0) {
            music.push_back(s);
        }
    }
    const std::string tune = Tune();
    const std::vector<Seen> want = {
        {0, "Mci open " + tune},    {0, "Mci play " + tune},   {150, "Mci play " + tune},
        {300, "Mci play " + tune},  {450, "Mci play " + tune}, {600, "Mci play " + tune},
        {621, "Mci close " + tune},
    };
    EXPECT_TRUE(StartsWith(music, want, 0.05));
    EXPECT_EQ(music.size(), want.size()) << ToText(music);
}

}  // namespace
