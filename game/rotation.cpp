// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/rotation.h"

#include "game/game_state.h"
#include "game/pieces.h"
#include "ui/draw_board.h"

namespace game {

void RotatePiece() {
    PrevGame = Game;
    const int kind = Game.CurPiece;
    const int next = NextState(kind, Game.PieceState);
    if (next != 0) {  // the O piece and a state not of the kind never turn
        const Offset* from = Shape(kind, Game.PieceState);
        const Offset* to = Shape(kind, next);
        const int px = Game.PieceX;
        const int py = Game.PieceY;

        // The pivot stays put: a turn that leaves the well is refused, with
        // no shift tried. This test reads no cell.
        bool fits = true;
        for (int i = 0; i < 4; ++i) {
            const int c = px + to[i].dx;
            const int r = py + to[i].dy;
            if (c < 1 || c > kColumns || r < 1 || r > kRows) {
                fits = false;
            }
        }
        if (fits) {
            for (int i = 0; i < 4; ++i) {
                if (!HasSquare(from, to[i].dx, to[i].dy) &&
                    Game.Board[px + to[i].dx][py + to[i].dy] != 0) {
                    fits = false;
                }
            }
        }
        if (fits) {
            for (int i = 0; i < 4; ++i) {
                if (!HasSquare(to, from[i].dx, from[i].dy)) {
                    Game.Board[px + from[i].dx][py + from[i].dy] = 0;
                }
            }
            for (int i = 0; i < 4; ++i) {
                if (!HasSquare(from, to[i].dx, to[i].dy)) {
                    Game.Board[px + to[i].dx][py + to[i].dy] = static_cast<std::int16_t>(kind);
                }
            }
            Game.PieceState = static_cast<std::int16_t>(next);
        }
    }
    ui::DrawBoard();
}

}  // namespace game
