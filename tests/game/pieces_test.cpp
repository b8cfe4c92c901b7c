// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/pieces.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using Cell = std::pair<int, int>;  // (column, row)

// Builds the set of cells a shape covers with its pivot at (px, py) by adding each of the four
// offsets.
std::set<Cell> Squares(int kind, int state, int px, int py) {
    std::set<Cell> out;
    const Offset* s = Shape(kind, state);
    for (int i = 0; i < 4; ++i) {
        out.insert({px + s[i].dx, py + s[i].dy});
    }
    return out;
}

// Builds the set of non-empty cells on the board.
std::set<Cell> Taken() {
    std::set<Cell> out;
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            if (Game.Board[c][r] != 0) {
                out.insert({c, r});
            }
        }
    }
    return out;
}

// The cells a new piece of each kind takes, written out by hand.
const std::set<Cell> kSpawnCells[8] = {
    {},
    {{4, 1}, {5, 1}, {6, 1}, {7, 1}},
    {{4, 1}, {4, 2}, {5, 2}, {6, 2}},
    {{6, 1}, {4, 2}, {5, 2}, {6, 2}},
    {{4, 1}, {5, 1}, {5, 2}, {6, 2}},
    {{5, 1}, {6, 1}, {4, 2}, {5, 2}},
    {{5, 1}, {4, 2}, {5, 2}, {6, 2}},
    {{5, 1}, {6, 1}, {5, 2}, {6, 2}},
};

TEST(Shapes, EveryStateIsTheOneBeforeItTurnedAQuarterClockwise) {
    // The spawn cells fix state 1; the turn fixes every other state, so this
    // and the spawn test together pin the whole table.
    const int states[8] = {0, 2, 4, 4, 2, 2, 4, 1};
    for (int kind = 1; kind <= 6; ++kind) {
        for (int state = 2; state <= states[kind]; ++state) {
            std::set<Cell> turned;
            const Offset* prev = Shape(kind, state - 1);
            for (int i = 0; i < 4; ++i) {
                turned.insert({-prev[i].dy, prev[i].dx});
            }
            std::set<Cell> actual;
            const Offset* s = Shape(kind, state);
            for (int i = 0; i < 4; ++i) {
                actual.insert({s[i].dx, s[i].dy});
            }
            EXPECT_EQ(actual, turned) << "kind " << kind << " state " << state;
            EXPECT_TRUE(actual.count({0, 0})) << "the pivot is a square";
        }
    }
}

// NextState cycles from 1 up to the kind's last state and back to 1 (I 2 to 1, J 4 to 1). It
// returns 0 for states outside that range, for the O piece and for kinds 0 and 8. Shape returns
// nullptr in the same cases, except that the O piece's states 0, 1 and 3 all return one table.
TEST(Shapes, StatesFollowInTurnAndOnlyTheOPieceIgnoresTheState) {
    struct Case {
        int kind, state, next;
    };
    const Case cases[] = {
        {1, 1, 2}, {1, 2, 1}, {1, 3, 0}, {4, 2, 1}, {5, 1, 2}, {5, 0, 0}, {2, 4, 1},
        {3, 3, 4}, {6, 4, 1}, {6, 5, 0}, {7, 1, 0}, {7, 0, 0}, {0, 1, 0}, {8, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextState(c.kind, c.state), c.next) << c.kind << "/" << c.state;
    }
    EXPECT_EQ(Shape(5, 0), nullptr);
    EXPECT_EQ(Shape(1, 3), nullptr);
    EXPECT_EQ(Shape(0, 1), nullptr);
    EXPECT_EQ(Shape(7, 0), Shape(7, 1));
    EXPECT_EQ(Shape(7, 3), Shape(7, 1));
}

class Spawn : public ScriptedTest {};

TEST_F(Spawn, EachKindTakesItsFourCellsWhichAreState1AtTheSpawnPivot) {
    for (int kind = 1; kind <= 7; ++kind) {
        ResetModule();
        Game.CurPiece = static_cast<std::int16_t>(kind);
        PlaceNewPiece();
        EXPECT_EQ(Taken(), kSpawnCells[kind]) << "kind " << kind;
        EXPECT_EQ(Squares(kind, 1, 5, kind == 1 ? 1 : 2), kSpawnCells[kind]);
        for (const Cell& cell : kSpawnCells[kind]) {
            EXPECT_EQ(Game.Board[cell.first][cell.second], kind);
        }
        EXPECT_FALSE(GameOver);
    }
    EXPECT_TRUE(h.log.empty()) << "no drawing, no sound";
}

// Only (4, 1) of the J's four spawn cells is taken, yet GameOver is set and all four cells are
// still written with kind 2.
TEST_F(Spawn, ATakenCellEndsTheGameAndIsOverwritten) {
    SCOPED_TRACE("J piece with only (4, 1) taken");
    Game.Board[4][1] = 6;
    Game.CurPiece = 2;
    PlaceNewPiece();
    EXPECT_TRUE(GameOver);
    for (const Cell& cell : kSpawnCells[2]) {
        EXPECT_EQ(Game.Board[cell.first][cell.second], 2);
    }
}

TEST_F(Spawn, NeighboursDoNotBlockAndGameOverIsNeverCleared) {
    for (int kind = 2; kind <= 7; ++kind) {
        for (const Cell& beside : {Cell{3, 2}, Cell{7, 2}, Cell{5, 3}}) {
            ResetModule();
            Game.Board[beside.first][beside.second] = 1;
            if (kSpawnCells[kind].count({7, 1}) == 0) {
                Game.Board[7][1] = 1;
            }
            Game.CurPiece = static_cast<std::int16_t>(kind);
            PlaceNewPiece();
            EXPECT_FALSE(GameOver) << "kind " << kind;
        }
    }
    ResetModule();
    GameOver = true;
    Game.CurPiece = 1;
    PlaceNewPiece();
    EXPECT_TRUE(GameOver);
}

}  // namespace
