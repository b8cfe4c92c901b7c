// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/lines.h"
#include "game/options.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using rules_test::Row;
using rules_test::SetRow;

// Each test writes rows with SetRow and calls Ready, so the screen and snapshot match the board
// and the log is empty. It then runs CheckLines and reads the host log back through the time
// helpers, which give seconds since Ready.
class Lines : public ScriptedTest {
  protected:
    Lines() {
        rules_test::UseHostHandles(h);
        // Fixed starting values matter here: the tests list the waves played and compare TickDelay
        // after a level change with 0.5.
        PlaySounds = true;
        TickDelay = 0.5;
    }
    // Shows the board as set up, clears the log and notes the clock.
    void Ready() {
        rules_test::ShowWholeBoard(h);
        start = h.now;
    }
    // When the board copies and a wave came, in seconds from the start.
    std::vector<double> BoardCopyTimes() const { return Since(start, h.BoardCopies()); }
    // Works like BoardCopyTimes, but for one wave file, matched by the full path that AppFile
    // builds.
    std::vector<double> WaveTimes(const char* name) const {
        return Since(start, h.WaveTimes(AppFile(name)));
    }
    // Host clock value recorded by Ready. The helpers subtract it, so expected times read as
    // seconds since CheckLines began.
    double start = 0;
};

// Each 0.1 s wait lasts 0.1 s to within a clock step of the float clock.
MATCHER_P(NearTimes, expected, "") {
    if (arg.size() != expected.size()) {
        return false;
    }
    for (size_t i = 0; i < arg.size(); ++i) {
        if (std::abs(arg[i] - expected[i]) > 0.02) {
            return false;
        }
    }
    return true;
}

// Rows 18 and 17 have gaps, so no row clears. The board, counters and TickDelay stay as set, and
// the only trace is a 0.1 s wait followed by one board copy.
TEST_F(Lines, NoFullRowWaitsOnceAndDrawsOnce) {
    SetRow(18, "123456712.");
    SetRow(17, "....5.....");
    Game.Lines = 7;
    Game.Level = 3;
    Game.Score = 40;
    Ready();
    const auto rows = rules_test::Rows();
    CheckLines();
    EXPECT_EQ(rules_test::Rows(), rows);
    EXPECT_TRUE(h.TileCopies().empty());
    EXPECT_EQ(h.BoardCopies().size(), 1u);
    EXPECT_TRUE(h.Waves().empty());
    EXPECT_NEAR(h.now - start, 0.1, 0.01);
    EXPECT_EQ(Game.Lines, 7);
    EXPECT_EQ(Game.Level, 3);
    EXPECT_EQ(Game.Score, 40);
    EXPECT_DOUBLE_EQ(TickDelay, 0.5);
}

// Full rows 16 and 18 both vanish, and the three partial rows above drop by one or two in their
// order. Lines goes from 0 to 2, so the level stays at 2, and the score is (2 + 1) * 150 for two
// rows.
TEST_F(Lines, SeparateFullRowsDropTheRowsBetweenThemInOrder) {
    SetRow(14, "3.........");
    SetRow(15, "..2..2..2.");
    SetRow(16, "7777777777");
    SetRow(17, "1.1.1.1.1.");
    SetRow(18, "4444444444");
    Game.Level = 2;
    Ready();
    CheckLines();
    EXPECT_EQ(Row(18), "1.1.1.1.1.");
    EXPECT_EQ(Row(17), "..2..2..2.");
    EXPECT_EQ(Row(16), "3.........");
    EXPECT_EQ(Row(15), "..........");
    EXPECT_EQ(Game.Lines, 2);
    EXPECT_EQ(Game.Score, 3 * 150);
    EXPECT_EQ(h.Waves(), std::vector<std::string>{AppFile("Sound5.wav")});
    // The row sound plays after the first 0.1 s wait, not when the rows vanish.
    EXPECT_THAT(WaveTimes("Sound5.wav"), NearTimes(std::vector<double>{0.1}));
    // Rows vanish at once; each collapse shows after its own wait.
    EXPECT_THAT(BoardCopyTimes(), NearTimes(std::vector<double>{0.0, 0.2, 0.3}));
    EXPECT_TRUE(rules_test::ScreenShowsBoard(h));
}

// Lines goes 8 + 4 = 12 and passes 10, so the level goes from 0 to 1 first. The four rows then
// score (1 + 1) * 1000 = 2000 rather than 1000.
TEST_F(Lines, FourRowsAtLines8RaiseTheLevelBeforeScoring) {
    SetRow(14, "..56......");
    for (int r = 15; r <= 18; ++r) {
        SetRow(r, "1234567123");
    }
    Game.Lines = 8;
    Game.Score = 100;
    Ready();
    CheckLines();
    EXPECT_EQ(Row(18), "..56......");
    EXPECT_EQ(Row(17), "..........");
    EXPECT_EQ(Game.Level, 1);
    EXPECT_EQ(Game.Lines, 12);
    EXPECT_EQ(Game.Score, 100 + 2000);
    // The level-up to 1 takes 0.0472 off TickDelay.
    EXPECT_DOUBLE_EQ(TickDelay, 0.5 - 0.0472);
    // Sound7 marks the four rows; Sound1 marks the level-up, which plays after the last collapse.
    EXPECT_EQ(h.Waves(), (std::vector<std::string>{AppFile("Sound7.wav"), AppFile("Sound1.wav")}));
    EXPECT_THAT(WaveTimes("Sound7.wav"), NearTimes(std::vector<double>{0.1}));
    EXPECT_THAT(WaveTimes("Sound1.wav"), NearTimes(std::vector<double>{0.5}));
    // The first copy comes at once. After a 0.2 s gap, one copy follows for each collapse, 0.1 s
    // apart, and the last one at 0.5 coincides with Sound1.
    EXPECT_THAT(BoardCopyTimes(), NearTimes(std::vector<double>{0.0, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_NEAR(h.now - start, 0.5, 0.03);
    EXPECT_TRUE(rules_test::ScreenShowsBoard(h));
}

// A row that collapses below moves row 1 down to row 2 and leaves row 1 empty.
TEST_F(Lines, TheTopRowMovesDownOrIsClearedInPlace) {
    SetRow(1, "4........4");
    SetRow(17, "22........");
    SetRow(18, "5555555555");
    Ready();
    CheckLines();
    EXPECT_EQ(Row(1), "..........");
    EXPECT_EQ(Row(2), "4........4");
    EXPECT_EQ(Row(18), "22........");

    // ResetModule also drops the drawing handles, so they are given again before the second board.
    ResetModule();
    rules_test::UseHostHandles(h);
    SetRow(1, "6666666666");
    SetRow(2, ".3........");
    Ready();
    // A full row 1 is emptied in place with nothing above it to drop, so row 2 keeps its square.
    // The score is 50: one row at level 0.
    CheckLines();
    EXPECT_EQ(Row(1), "..........");
    EXPECT_EQ(Row(2), ".3........");
    EXPECT_EQ(Game.Lines, 1);
    EXPECT_EQ(Game.Score, 50);
}

// Five full rows count toward Lines (8 to 13) and raise the level once. They add no points and
// play no row sound, only Sound1, and the waits total 0.6 s.
TEST_F(Lines, MoreThanFourRowsCountButScoreNothingAndHaveNoRowSound) {
    for (int r = 14; r <= 18; ++r) {
        SetRow(r, "7777777777");
    }
    Game.Lines = 8;
    Game.Score = 5;
    Ready();
    CheckLines();
    EXPECT_EQ(Game.Lines, 13);
    EXPECT_EQ(Game.Level, 1);
    EXPECT_EQ(Game.Score, 5);
    EXPECT_EQ(h.Waves(), std::vector<std::string>{AppFile("Sound1.wav")});
    EXPECT_EQ(rules_test::Rows(), std::vector<std::string>(18, ".........."));
    EXPECT_NEAR(h.now - start, 0.6, 0.03);
}

TEST_F(Lines, LevelSpeedAndPointsTable) {
    struct Case {
        int lines, level, rows;
        int level2;
        double tickDrop;
        std::int32_t points;
    };
    const Case cases[] = {
        {9, 0, 1, 1, 0.0472, 2 * 50},
        {10, 1, 1, 1, 0, 2 * 50},
        {8, 8, 2, 9, 0.0472, 10 * 150},
        {18, 9, 2, 10, 0, 11 * 150},
        {27, 12, 3, 13, 0, 14 * 500},
        // Points that no longer fit 16 bits.
        {0, 31, 4, 31, 0, 32000},
        {0, 32, 4, 32, 0, 33000},
        {0, 40, 4, 40, 0, 41000},
        {0, 65, 3, 65, 0, 33000},
        {0, 700, 1, 700, 0, 35050},
        {0, 32766, 4, 32766, 0, 32767000},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset module so that no board or counter carries over from the
        // case before.
        ResetModule();
        rules_test::UseHostHandles(h);
        SCOPED_TRACE("lines " + std::to_string(c.lines) + " level " + std::to_string(c.level) +
                     " rows " + std::to_string(c.rows));
        TickDelay = 0.3;
        Game.Lines = static_cast<std::int16_t>(c.lines);
        Game.Level = static_cast<std::int16_t>(c.level);
        // 30000 plus amounts such as 32000 passes 32767, so those sums check that Score is not
        // held in 16 bits.
        Game.Score = 30000;
        for (int i = 0; i < c.rows; ++i) {
            SetRow(18 - i, "1111111111");
        }
        CheckLines();
        EXPECT_EQ(Game.Level, c.level2);
        EXPECT_EQ(Game.Lines, c.lines + c.rows);
        EXPECT_DOUBLE_EQ(TickDelay, 0.3 - c.tickDrop);
        EXPECT_EQ(Game.Score, 30000 + c.points);
    }
}

// With Dropping set, CheckLines makes no wait at all (the clock is unchanged), and with PlaySounds
// off no wave plays. Drawing still happens: 20 tile copies, as many as the cells of the two
// cleared rows, and 3 board copies. Lines goes 9 to 11, so the level is 1 and the score is (1 + 1)
// * 150.
TEST_F(Lines, ADroppedPieceClearsWithoutPausesAndSilentlyWhenSoundsAreOff) {
    SetRow(17, "1111111111");
    SetRow(18, "2222222222");
    Game.Lines = 9;
    Dropping = true;
    PlaySounds = false;
    Ready();
    CheckLines();
    EXPECT_EQ(h.now, start);
    EXPECT_TRUE(h.Waves().empty());
    EXPECT_EQ(Game.Level, 1);
    EXPECT_EQ(Game.Score, 2 * 150);
    EXPECT_EQ(h.TileCopies().size(), 20u);
    EXPECT_EQ(h.BoardCopies().size(), 3u);
}

}  // namespace
