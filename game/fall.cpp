// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/fall.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/options.h"
#include "game/pieces.h"
#include "sound/sound.h"

namespace game {

namespace {

// The falling piece seen column by column: for each column it occupies, its
// highest and its lowest square. Offsets dx lie in -1..2.
struct Columns {
    bool used[4] = {};
    int top[4] = {};
    int bottom[4] = {};
};

Columns ColumnsOf(const Offset* shape) {
    Columns cols;
    for (int i = 0; i < 4; ++i) {
        const int k = shape[i].dx + 1;
        const int dy = shape[i].dy;
        if (!cols.used[k]) {
            cols.used[k] = true;
            cols.top[k] = cols.bottom[k] = dy;
        } else {
            cols.top[k] = std::min(cols.top[k], dy);
            cols.bottom[k] = std::max(cols.bottom[k], dy);
        }
    }
    return cols;
}

// One row down, or landed. Nothing moves for a state that is none of the kind.
void Fall() {
    const Offset* shape = Shape(Game.CurPiece, Game.PieceState);
    if (shape == nullptr) {
        return;
    }
    const int px = Game.PieceX;
    const int py = Game.PieceY;
    const Columns cols = ColumnsOf(shape);

    int lowest = shape[0].dy;
    for (int i = 1; i < 4; ++i) {
        lowest = std::max(lowest, shape[i].dy);
    }
    if (py + lowest >= kRows) {
        NewPieceDue = true;  // on the floor; no cell below it is read
        return;
    }

    // Every cell under a column's lowest square is read before any write.
    bool blocked = false;
    for (int k = 0; k < 4; ++k) {
        if (cols.used[k] && Game.Board[px + k - 1][py + cols.bottom[k] + 1] != 0) {
            blocked = true;
        }
    }
    if (blocked) {
        NewPieceDue = true;
        return;
    }

    for (int k = 0; k < 4; ++k) {
        if (cols.used[k]) {
            Game.Board[px + k - 1][py + cols.top[k]] = 0;
            Game.Board[px + k - 1][py + cols.bottom[k] + 1] = Game.CurPiece;
        }
    }
    Game.PieceY = static_cast<std::int16_t>(py + 1);
}

}  // namespace

void MoveDown() {
    Fall();
    // A landing always sounds; an ordinary step only when not dropping.
    if (PlaySounds) {
        if (NewPieceDue) {
            sound::PlaySound("Sound2.wav");
        } else if (!Dropping) {
            sound::PlaySound("Sound3.wav");
        }
    }
}

}  // namespace game
