// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/moves.h"

#include "game/game_state.h"
#include "game/pieces.h"
#include "ui/draw_board.h"

namespace game {

namespace {

// Shifts the falling piece d columns when it stays inside the walls and every
// cell it newly covers is empty; otherwise nothing changes. Shown either way.
void Shift(int d) {
    PrevGame = Game;
    const Offset* shape = Shape(Game.CurPiece, Game.PieceState);
    if (shape != nullptr) {
        const int px = Game.PieceX;
        const int py = Game.PieceY;
        bool fits = true;
        for (int i = 0; i < 4; ++i) {
            const int c = px + shape[i].dx + d;
            if (c < 1 || c > kColumns) {
                fits = false;
            }
        }
        // Only the newly covered cells are tested; the piece's own squares
        // never block it. All tests come before any write.
        if (fits) {
            for (int i = 0; i < 4; ++i) {
                const Offset o = shape[i];
                if (!HasSquare(shape, o.dx + d, o.dy) &&
                    Game.Board[px + o.dx + d][py + o.dy] != 0) {
                    fits = false;
                }
            }
        }
        if (fits) {
            for (int i = 0; i < 4; ++i) {
                const Offset o = shape[i];
                if (!HasSquare(shape, o.dx - d, o.dy)) {
                    Game.Board[px + o.dx][py + o.dy] = 0;  // vacated
                }
            }
            for (int i = 0; i < 4; ++i) {
                const Offset o = shape[i];
                if (!HasSquare(shape, o.dx + d, o.dy)) {
                    Game.Board[px + o.dx + d][py + o.dy] = Game.CurPiece;  // newly covered
                }
            }
            Game.PieceX = static_cast<std::int16_t>(px + d);
        }
    }
    ui::DrawBoard();
}

}  // namespace

void MoveLeft() {
    Shift(-1);
}

void MoveRight() {
    Shift(+1);
}

}  // namespace game
