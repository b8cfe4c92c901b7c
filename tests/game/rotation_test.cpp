// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/rotation.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using rules_test::Place;
using rules_test::Row;

class Rotation : public ScriptedTest {
  protected:
    // Gives Game the host's handles so each turn draws into the scripted buffer and screen.
    Rotation() { rules_test::UseHostHandles(h); }
};

TEST_F(Rotation, WallsFloorAndTopRefuseWithoutAKick) {
    struct Case {
        int kind, state, px, py;
        bool turns;
        const char* what;
    };
    const Case cases[] = {
        {1, 1, 5, 1, false, "I lying in row 1: its top would be in row 0"},
        {1, 1, 5, 2, true, "I lying in row 2"},
        {1, 1, 5, 16, true, "I lying in row 16"},
        {1, 1, 5, 17, false, "I lying below row 16"},
        {1, 2, 1, 5, false, "I standing in column 1"},
        {1, 2, 2, 5, true, "I standing in column 2"},
        {1, 2, 8, 5, true, "I standing in column 8"},
        {1, 2, 9, 5, false, "I standing in column 9"},
        {1, 2, 10, 5, false, "I standing in column 10"},
        {2, 2, 1, 5, false, "J state 2 at the left wall"},
        {2, 4, 10, 5, false, "J state 4 at the right wall"},
        {3, 3, 5, 1, false, "L state 3 in row 1"},
        {6, 1, 5, 18, false, "T on the floor"},
        {6, 1, 5, 17, true, "T one above the floor"},
        {5, 2, 1, 5, false, "S standing at the left wall"},
    };
    for (const Case& c : cases) {
        ResetModule();
        rules_test::UseHostHandles(h);
        SCOPED_TRACE(c.what);
        Place(c.kind, c.state, c.px, c.py);
        const std::vector<std::string> before = rules_test::Rows();
        RotatePiece();
        EXPECT_EQ(Game.PieceState,
                  c.turns ? c.state % (c.kind == 1 || c.kind == 5 ? 2 : 4) + 1 : c.state);
        EXPECT_EQ(Game.PieceX, c.px);
        EXPECT_EQ(Game.PieceY, c.py);
        if (!c.turns) {
            EXPECT_EQ(rules_test::Rows(), before);
        }
    }
}

TEST_F(Rotation, OneTakenTargetRefusesButOwnSquaresNeverBlock) {
    // T state 1 at (5, 5) turns to state 2 by covering (5, 6) alone.
    Place(6, 1, 5, 5);
    Game.Board[5][6] = 2;
    RotatePiece();
    EXPECT_EQ(Game.PieceState, 1);
    Game.Board[5][6] = 0;
    // The four diagonal cells around the pivot are filled, but none of them is a target of the
    // turn, so they do not stop it.
    Game.Board[4][4] = Game.Board[6][4] = Game.Board[4][6] = Game.Board[6][6] = 2;
    RotatePiece();
    EXPECT_EQ(Game.PieceState, 2);
    EXPECT_EQ(Row(4), "...262....");
    EXPECT_EQ(Row(5), "....66....");
    EXPECT_EQ(Row(6), "...262....");
}

// I, Z and S have two states and the others four, so that many turns bring the piece back to state
// 1 and the starting rows. Each turn draws one tile per changed cell and copies the buffer once.
TEST_F(Rotation, FullTurnsComeBackAndRepaintOnlyTheChangedCells) {
    for (int kind : {1, 2, 3, 4, 5, 6}) {
        ResetModule();
        rules_test::UseHostHandles(h);
        Place(kind, 1, 5, 9);
        rules_test::ShowWholeBoard(h);
        const std::vector<std::string> start = rules_test::Rows();
        const int turns = kind == 1 || kind == 4 || kind == 5 ? 2 : 4;
        for (int i = 0; i < turns; ++i) {
            const GameState before = Game;
            h.ClearLog();
            RotatePiece();
            int changed = 0;
            for (int c = 1; c <= kColumns; ++c) {
                for (int r = 1; r <= kRows; ++r) {
                    changed += before.Board[c][r] != Game.Board[c][r];
                }
            }
            EXPECT_GT(changed, 0);
            EXPECT_EQ(h.TileCopies().size(), static_cast<size_t>(changed));
            EXPECT_EQ(h.BoardCopies().size(), 1u);
            EXPECT_TRUE(rules_test::ScreenShowsBoard(h));
        }
        EXPECT_EQ(Game.PieceState, 1) << "kind " << kind;
        EXPECT_EQ(rules_test::Rows(), start) << "kind " << kind;
    }
}

TEST_F(Rotation, OPieceAndStateZeroOnlySnapshotAndDraw) {
    // S in state 0 has no shape, so nothing is placed. Both turns keep their state, still
    // overwrite the stale PrevGame cell, draw no tile and copy the buffer once.
    for (auto [kind, state] : {std::pair{7, 1}, std::pair{5, 0}}) {
        ResetModule();
        rules_test::UseHostHandles(h);
        Game.CurPiece = static_cast<std::int16_t>(kind);
        Game.PieceX = 5;
        Game.PieceY = 5;
        Game.PieceState = static_cast<std::int16_t>(state);
        if (kind == 7) {
            Place(7, 1, 5, 5);
        }
        PrevGame.Board[1][1] = 4;
        h.ClearLog();
        RotatePiece();
        EXPECT_EQ(Game.PieceState, state);
        EXPECT_EQ(PrevGame.Board[1][1], 0) << "the snapshot was taken";
        EXPECT_TRUE(h.TileCopies().empty());
        EXPECT_EQ(h.BoardCopies().size(), 1u);
    }
}

}  // namespace
