// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/draw_board.h"

#include "game/game_state.h"
#include "host/host.h"

namespace ui {

namespace {

constexpr int kTile = 16;  // pixels per cell

}  // namespace

void DrawBoard() {
    host::Canvas& canvas = host::GetCanvas();
    // Only the cells that differ from the snapshot are repainted, into the
    // buffer, whose board image starts at pixel (1, 1).
    for (int c = 1; c <= game::kColumns; ++c) {
        for (int r = 1; r <= game::kRows; ++r) {
            const int v = game::Game.Board[c][r];
            if (v != game::PrevGame.Board[c][r]) {
                canvas.BitBlt(game::Game.BufferDC, kTile * (c - 1) + 1, kTile * (r - 1) + 1, kTile,
                              kTile, game::Game.TileDC[v], 0, 0);
            }
        }
    }
    // The copy must land on the window itself, not on a retained image.
    if (canvas.AutoRedraw(host::Picture::Board)) {
        canvas.SetAutoRedraw(host::Picture::Board, false);
    }
    CopyBuffer();
}

void CopyBuffer() {
    host::GetCanvas().BitBlt(game::Game.BoardDC, 0, 0, kTile * game::kColumns, kTile * game::kRows,
                             game::Game.BufferDC, 1, 1);
}

}  // namespace ui
