// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/moves.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using rules_test::Place;
using rules_test::Row;

class Moves : public ScriptedTest {
  protected:
    // Gives Game the host's handles so each move draws into the scripted buffer and screen.
    Moves() { rules_test::UseHostHandles(h); }
};

TEST_F(Moves, LyingIPieceReachesBothWallsAndNoFurther) {
    Place(1, 1, 3, 5);
    MoveLeft();
    EXPECT_EQ(Game.PieceX, 2);
    EXPECT_EQ(Row(5), "1111......");
    MoveLeft();
    EXPECT_EQ(Game.PieceX, 2);
    EXPECT_EQ(Row(5), "1111......");

    ResetModule();
    Place(1, 1, 7, 5);
    MoveRight();
    EXPECT_EQ(Game.PieceX, 8);
    EXPECT_EQ(Row(5), "......1111");
    MoveRight();
    EXPECT_EQ(Game.PieceX, 8);
}

TEST_F(Moves, OnlyTheNewlyCoveredCellsAreTested) {
    // S piece .## / #P. at (5, 5): to the left it newly covers (4,4) and
    // (3,5); the squares beside its other cells may be taken.
    rules_test::SetRow(4, "7.........");
    rules_test::SetRow(5, "7.........");
    rules_test::SetRow(6, "7777777777");
    Place(5, 1, 5, 5);
    MoveLeft();
    EXPECT_EQ(Game.PieceX, 4);
    EXPECT_EQ(Row(4), "7..55.....");
    EXPECT_EQ(Row(5), "7.55......");

    // (2, 5) is the cell left of (3, 5), the square the next move left would newly cover.
    Game.Board[2][5] = 7;  // now its next target is taken
    MoveLeft();
    EXPECT_EQ(Game.PieceX, 4);
    EXPECT_EQ(Row(5), "7755......");
}

// The state is changed after Place. Whatever its value, the O piece moves one column right and
// keeps that state.
TEST_F(Moves, OPieceMovesTheSameInAnyState) {
    for (int state : {0, 1, 2, 9}) {
        ResetModule();
        rules_test::UseHostHandles(h);
        Place(7, 1, 5, 5);
        Game.PieceState = static_cast<std::int16_t>(state);
        MoveRight();
        EXPECT_EQ(Game.PieceX, 6) << "state " << state;
        EXPECT_EQ(Row(4), ".....77...");
        EXPECT_EQ(Game.PieceState, state);
    }
}

TEST_F(Moves, ARefusedMoveChangesNothingButStillSnapshotsAndCopiesTheBuffer) {
    Place(2, 4, 2, 10);  // J .# / .P / ## touching the left wall
    rules_test::ShowWholeBoard(h);
    // The stale value shows whether the refused move still overwrites PrevGame.
    PrevGame.Board[9][9] = 5;  // a stale snapshot must be replaced
    const GameState before = Game;
    MoveLeft();
    EXPECT_EQ(rules_test::Rows(), rules_test::Rows(before));
    EXPECT_EQ(rules_test::Rows(), rules_test::Rows(PrevGame));
    EXPECT_EQ(Game.PieceX, 2);
    EXPECT_TRUE(h.TileCopies().empty());
    // Although refused, the move still copies the buffer onto the board once, and no tile is
    // drawn.
    EXPECT_EQ(h.BoardCopies().size(), 1u);
    EXPECT_TRUE(rules_test::ScreenShowsBoard(h));
}

// Moving a T in state 3 right from (5, 5) paints its tile at (7, 5) and the empty tile at (4, 5).
// Both show on the screen at once.
TEST_F(Moves, AMoveShowsAtOnceAndTheStartUpCallOnlyDraws) {
    Place(6, 3, 5, 5);
    rules_test::ShowWholeBoard(h);
    MoveRight();
    EXPECT_TRUE(rules_test::ScreenShowsBoard(h));
    EXPECT_EQ(h.ScreenTile(7, 5), h.HDC(host::TilePicture(6)));
    EXPECT_EQ(h.ScreenTile(4, 5), h.HDC(host::TilePicture(0)));

    // The main window's load step: S kind, state 0, no handles yet.
    ResetModule();
    h.ClearLog();
    Game.CurPiece = 5;
    Game.PieceX = 5;
    Game.PieceY = 5;
    MoveLeft();
    MoveRight();
    EXPECT_EQ(Game.PieceX, 5);
    // Each call only issues the buffer-to-board copy with zero handles. No tile is drawn and
    // PieceX stays at 5.
    EXPECT_EQ(h.Calls("BitBlt"), (std::vector<std::string>{"BitBlt 0 0 0 160 288 0 1 1",
                                                           "BitBlt 0 0 0 160 288 0 1 1"}));
}

}  // namespace
