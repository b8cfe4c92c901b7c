// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A game in play with one piece falling, for tests of what a key does to it.
#pragma once

#include "game/game_state.h"
#include "game/options.h"
#include "game/pieces.h"

// A T piece falling in an empty well, as just after its spawn, without sounds.
inline void FallingT() {
    using namespace game;
    ResetModule();
    PlaySounds = false;
    Game.GameRunning = -1;
    Game.CurPiece = 6;
    Game.PieceX = 5;
    Game.PieceY = 5;
    Game.PieceState = 1;
    PlaceNewPiece();
    NewPieceDue = false;
}
