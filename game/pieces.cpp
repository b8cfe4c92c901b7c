// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/pieces.h"

#include "game/game_state.h"

namespace game {

namespace {

// Squares of every kind and state as offsets from the pivot; a negative dy is
// above it. Row 0 and the unused states of each kind stay empty.
constexpr int kStateCount[8] = {0, 2, 4, 4, 2, 2, 4, 1};

constexpr Offset kShapes[8][5][4] = {
    {},
    // 1: I piece
    {{}, {{-1, 0}, {0, 0}, {1, 0}, {2, 0}}, {{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
    // 2: J piece
    {{},
     {{-1, -1}, {-1, 0}, {0, 0}, {1, 0}},
     {{0, -1}, {1, -1}, {0, 0}, {0, 1}},
     {{-1, 0}, {0, 0}, {1, 0}, {1, 1}},
     {{0, -1}, {0, 0}, {-1, 1}, {0, 1}}},
    // 3: L piece
    {{},
     {{1, -1}, {-1, 0}, {0, 0}, {1, 0}},
     {{0, -1}, {0, 0}, {0, 1}, {1, 1}},
     {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}},
     {{-1, -1}, {0, -1}, {0, 0}, {0, 1}}},
    // 4: Z piece
    {{}, {{-1, -1}, {0, -1}, {0, 0}, {1, 0}}, {{1, -1}, {0, 0}, {1, 0}, {0, 1}}},
    // 5: S piece
    {{}, {{0, -1}, {1, -1}, {-1, 0}, {0, 0}}, {{0, -1}, {0, 0}, {1, 0}, {1, 1}}},
    // 6: T piece
    {{},
     {{0, -1}, {-1, 0}, {0, 0}, {1, 0}},
     {{0, -1}, {0, 0}, {1, 0}, {0, 1}},
     {{-1, 0}, {0, 0}, {1, 0}, {0, 1}},
     {{0, -1}, {-1, 0}, {0, 0}, {0, 1}}},
    // 7: O piece
    {{}, {{0, -1}, {1, -1}, {0, 0}, {1, 0}}},
};

bool IsState(int kind, int state) {
    return kind >= 1 && kind <= 7 && state >= 1 && state <= kStateCount[kind];
}

}  // namespace

const Offset* Shape(int kind, int state) {
    if (kind == 7) {
        return kShapes[7][1];  // the O piece looks the same in any state
    }
    return IsState(kind, state) ? kShapes[kind][state] : nullptr;
}

int NextState(int kind, int state) {
    if (kind == 7 || !IsState(kind, state)) {
        return 0;
    }
    return state % kStateCount[kind] + 1;
}

bool HasSquare(const Offset* shape, int dx, int dy) {
    for (int i = 0; i < 4; ++i) {
        if (shape[i].dx == dx && shape[i].dy == dy) {
            return true;
        }
    }
    return false;
}

void PlaceNewPiece() {
    // The new piece enters in state 1 at a fixed pivot: row 1 for the lying I
    // piece, row 2 for every other kind, so its top squares are in row 1.
    const int kind = Game.CurPiece;
    const Offset* shape = Shape(kind, 1);
    if (shape == nullptr) {
        return;
    }
    const int px = 5;
    const int py = kind == 1 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
        std::int16_t& cell = Game.Board[px + shape[i].dx][py + shape[i].dy];
        if (cell != 0) {
            GameOver = true;  // a taken spawn cell ends the game
        }
        cell = static_cast<std::int16_t>(kind);  // written even when taken
    }
}

}  // namespace game
