// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <vector>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/options.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using rules_test::Place;
using rules_test::Row;

// The fixture gives each test a fresh scripted host whose log records the drawing calls and the
// waves played.
class Fall : public ScriptedTest {};

// In row strings '.' is an empty cell and a digit is the kind on the board; the T of kind 6 is
// already on the board in rows 1 and 2, and one step moves it to rows 2 and 3. A step only changes
// the board, so no BitBlt is logged.
TEST_F(Fall, OneRowDownKeepsTheLandedSquaresAndDrawsNothing) {
    rules_test::SetRow(18, "11.2233...");
    Place(6, 1, 5, 2);  // T: .#. / #P#
    MoveDown();
    EXPECT_EQ(Game.PieceY, 3);
    EXPECT_EQ(Row(1), "..........");
    EXPECT_EQ(Row(2), "....6.....");
    EXPECT_EQ(Row(3), "...666....");
    EXPECT_EQ(Row(18), "11.2233...");
    EXPECT_FALSE(NewPieceDue);
    EXPECT_TRUE(h.Calls("BitBlt").empty());
}

// The piece lands when the cell under the lowest square of any of its columns is taken or lies
// below row 18; a square that is only diagonally below, beside it, or further down a column does
// not stop it.
TEST_F(Fall, LandsWhenAnyColumnIsBlockedButNotOnADiagonal) {
    struct Case {
        int kind, state, px, py;
        int blockC, blockR;
        bool lands;
        const char* what;
    };
    const Case cases[] = {
        {2, 2, 5, 10, 6, 10, true, "J state 2: the cell under its overhang"},
        {2, 2, 5, 10, 6, 12, false, "J state 2: under the overhang's column, lower down"},
        {2, 2, 5, 10, 5, 12, true, "J state 2: under its long column"},
        {6, 1, 5, 10, 6, 11, true, "T: only the right column blocked"},
        {6, 1, 5, 10, 7, 11, false, "T: diagonally below its right end"},
        {6, 1, 5, 10, 4, 10, false, "T: beside it"},
        {1, 2, 3, 15, 3, 18, true, "I standing, one above a square"},
        {1, 2, 3, 16, 0, 0, true, "I standing on the floor"},
        {7, 1, 9, 18, 0, 0, true, "O on the floor"},
        {7, 1, 9, 17, 0, 0, false, "O one above the floor"},
        {4, 2, 2, 16, 0, 0, false, "Z standing, lowest square in row 17"},
        {4, 2, 2, 17, 0, 0, true, "Z standing, lowest square in row 18"},
    };
    for (const Case& c : cases) {
        ResetModule();
        SCOPED_TRACE(c.what);
        if (c.blockC != 0) {
            Game.Board[c.blockC][c.blockR] = 1;
        }
        Place(c.kind, c.state, c.px, c.py);
        const GameState before = Game;
        MoveDown();
        EXPECT_EQ(NewPieceDue, c.lands);
        // A step adds one to the pivot row; a landing leaves it where it was.
        EXPECT_EQ(Game.PieceY, c.py + (c.lands ? 0 : 1));
        if (c.lands) {
            // Landing leaves the board exactly as it was before the step.
            EXPECT_EQ(rules_test::Rows(), rules_test::Rows(before));
        }
    }
}

// A step plays Sound3 unless the piece is dropping, and a landing plays Sound2 even while it
// drops; with sounds off neither plays. A piece in state 0 sounds like a step.
TEST_F(Fall, SoundOfEachOutcome) {
    struct Case {
        const char* what;
        int py;  // of an O piece: 17 falls, 18 lands; 0 is the state-less start-up
        bool dropping, sounds;
        const char* wave;
    };
    const Case cases[] = {
        {"step", 17, false, true, "Sound3.wav"},
        {"step while dropping", 17, true, true, nullptr},
        {"landing", 18, false, true, "Sound2.wav"},
        {"landing while dropping", 18, true, true, "Sound2.wav"},
        {"landing, sounds off", 18, false, false, nullptr},
        {"step, sounds off", 17, false, false, nullptr},
        {"no state, not dropping", 0, false, true, "Sound3.wav"},
        {"no state, dropping", 0, true, true, nullptr},
    };
    for (const Case& c : cases) {
        ResetModule();
        h.ClearLog();
        SCOPED_TRACE(c.what);
        Dropping = c.dropping;
        PlaySounds = c.sounds;
        // With py 0 nothing is placed: only the kind is set, and the state stays 0.
        if (c.py != 0) {
            Place(7, 1, 3, c.py);
        } else {
            Game.CurPiece = 5;
        }
        MoveDown();
        EXPECT_EQ(h.Waves(),
                  c.wave ? std::vector<std::string>{AppFile(c.wave)} : std::vector<std::string>{});
    }
}

TEST_F(Fall, StartUpCallWithStateZeroMovesNothing) {
    // The main window calls the fall step once before any game, with the S
    // piece's kind, pivot (5, 5) and the unset state 0.
    PlaySounds = true;
    Game.CurPiece = 5;
    Game.PieceX = 5;
    Game.PieceY = 5;
    // The taken cell lies right under the pivot, yet the piece neither falls nor lands, because
    // state 0 covers no cells; the step sound still plays.
    Game.Board[5][6] = 3;
    MoveDown();
    EXPECT_FALSE(NewPieceDue);
    EXPECT_EQ(Game.PieceY, 5);
    EXPECT_EQ(Row(6), "....3.....");
    EXPECT_EQ(h.Waves(), std::vector<std::string>{AppFile("Sound3.wav")});
}

}  // namespace
