// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fall, sideways moves and rotation for every kind, state and position on
// random boards, against a model worked out apart from the game's own code:
// lift the piece off the board, test the cells it would cover, put it down.
#include <random>
#include <string>
#include <vector>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/pieces.h"
#include "game/rotation.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using rules_test::Place;
using rules_test::Rows;

// The four operations the sweep applies, each on a freshly filled board.
enum class Op { Down, Left, Right, Rotate };

// Gives the name of the game function an Op calls, for the trace message.
const char* Name(Op op) {
    switch (op) {
        case Op::Down:
            return "MoveDown";
        case Op::Left:
            return "MoveLeft";
        case Op::Right:
            return "MoveRight";
        case Op::Rotate:
            return "RotatePiece";
    }
    return "?";
}

void Apply(Op op) {
    switch (op) {
        case Op::Down:
            MoveDown();
            break;
        case Op::Left:
            MoveLeft();
            break;
        case Op::Right:
            MoveRight();
            break;
        case Op::Rotate:
            RotatePiece();
            break;
    }
}

// rows is the board after the operation, x, y and state are the piece's pivot and state, and
// landed is the value NewPieceDue must take.
struct Outcome {
    std::vector<std::string> rows;
    int x, y, state;
    bool landed;
};

// What the operation must leave behind, from the board and the shape table.
Outcome Model(Op op) {
    const int kind = Game.CurPiece;
    const int state = Game.PieceState;
    int x = Game.PieceX, y = Game.PieceY, next = state;
    if (op == Op::Down)
        ++y;
    if (op == Op::Left)
        --x;
    if (op == Op::Right)
        ++x;
    if (op == Op::Rotate)
        next = NextState(kind, state);

    const GameState before = Game;
    // Only a refused Down means the piece has landed. Any other refusal just keeps the board,
    // pivot and state.
    Outcome refused{Rows(), Game.PieceX, Game.PieceY, state, op == Op::Down};
    // NextState returns 0 for the O piece, for kinds outside 1..7 and for states outside the
    // kind's range, so no turn is tried.
    if (next == 0) {
        return refused;  // no turn for this kind or state
    }
    const Offset* from = Shape(kind, state);
    const Offset* to = Shape(kind, next);
    for (int i = 0; i < 4; ++i) {
        Game.Board[Game.PieceX + from[i].dx][Game.PieceY + from[i].dy] = 0;
    }
    bool fits = true;
    for (int i = 0; i < 4; ++i) {
        const int c = x + to[i].dx, r = y + to[i].dy;
        // Every target cell must be inside columns 1..kColumns and rows 1..kRows and be empty. A
        // single failing cell refuses the whole operation.
        if (c < 1 || c > kColumns || r < 1 || r > kRows || Game.Board[c][r] != 0) {
            fits = false;
        }
    }
    Outcome out = refused;
    if (fits) {
        for (int i = 0; i < 4; ++i) {
            Game.Board[x + to[i].dx][y + to[i].dy] = static_cast<std::int16_t>(kind);
        }
        out = {Rows(), x, y, next, false};
    }
    // Game is restored, so Model must run before Apply and the real operation starts from the same
    // board.
    Game = before;
    return out;
}

// Keeps only pivots where every square of the shape is on the board, since Place writes the
// squares without checking.
bool Inside(int kind, int state, int px, int py) {
    const Offset* s = Shape(kind, state);
    for (int i = 0; i < 4; ++i) {
        const int c = px + s[i].dx, r = py + s[i].dy;
        if (c < 1 || c > kColumns || r < 1 || r > kRows) {
            return false;
        }
    }
    return true;
}

class PieceModel : public ScriptedTest {};

TEST_F(PieceModel, EveryKindStateAndPositionMatchesLiftTestAndPutDown) {
    // The fixed seed gives the same boards on every run, so a failing trace can be reproduced.
    std::mt19937 random(2024);
    const int states[8] = {0, 2, 4, 4, 2, 2, 4, 3};  // O piece: states 1..3 all alike
    int checked = 0, moved = 0;
    // density is the percent chance that each cell gets a random kind from 1 to 7 before the piece
    // is placed. Place then writes the piece over whatever was there.
    for (int density : {0, 15, 40, 70}) {
        for (int kind = 1; kind <= 7; ++kind) {
            for (int state = 1; state <= states[kind]; ++state) {
                for (int px = 1; px <= kColumns; ++px) {
                    for (int py = 1; py <= kRows; ++py) {
                        if (!Inside(kind, state, px, py)) {
                            continue;
                        }
                        for (Op op : {Op::Down, Op::Left, Op::Right, Op::Rotate}) {
                            ResetModule();
                            rules_test::UseHostHandles(h);
                            for (int c = 1; c <= kColumns; ++c) {
                                for (int r = 1; r <= kRows; ++r) {
                                    if (static_cast<int>(random() % 100) < density) {
                                        Game.Board[c][r] =
                                            static_cast<std::int16_t>(1 + random() % 7);
                                    }
                                }
                            }
                            Place(kind, state, px, py);
                            const GameState before = Game;
                            const Outcome want = Model(op);
                            // Clearing after Model leaves only the calls made by Apply in the log.
                            h.ClearLog();

                            Apply(op);

                            SCOPED_TRACE(std::string(Name(op)) + " kind " + std::to_string(kind) +
                                         " state " + std::to_string(state) + " at (" +
                                         std::to_string(px) + ", " + std::to_string(py) +
                                         ") density " + std::to_string(density));
                            ASSERT_EQ(Rows(), want.rows);
                            ASSERT_EQ(Game.PieceX, want.x);
                            ASSERT_EQ(Game.PieceY, want.y);
                            ASSERT_EQ(Game.PieceState, want.state);
                            ASSERT_EQ(NewPieceDue, want.landed);
                            ASSERT_EQ(Game.CurPiece, kind);
                            if (op != Op::Down) {
                                // Snapshot first, then one tile per changed
                                // cell and the copy onto the board.
                                int changed = 0;
                                for (int c = 1; c <= kColumns; ++c) {
                                    for (int r = 1; r <= kRows; ++r) {
                                        changed += before.Board[c][r] != Game.Board[c][r];
                                        // PrevGame must equal the board as it was before the
                                        // operation, even when the operation was refused.
                                        ASSERT_EQ(PrevGame.Board[c][r], before.Board[c][r]);
                                    }
                                }
                                ASSERT_EQ(h.TileCopies().size(), static_cast<size_t>(changed));
                                // Only one board copy is found from the last log entry on, so the
                                // copy is that last entry.
                                ASSERT_EQ(h.BoardCopies(h.log.size() - 1).size(), 1u)
                                    << "the copy comes last";
                                // moved counts the sideways moves and turns that changed any cell.
                                // Together with the bound below it shows that accepted operations
                                // were tested often.
                                moved += changed > 0;
                            } else {
                                // A Down, whether it lands or not, draws nothing.
                                ASSERT_TRUE(h.Calls("BitBlt").empty());
                            }
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    // The sweep must really have exercised both outcomes.
    EXPECT_GT(checked, 10000);
    EXPECT_GT(moved, 2000);
}

}  // namespace
