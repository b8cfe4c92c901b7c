// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/game_state.h"

#include "game/options.h"

namespace game {

GameState Game;
GameState PrevGame;

bool NewPieceDue;
bool GameOver;
bool Dropping;
double TickDelay;
std::int16_t DropStartRow;
bool Paused;
float MusicStart;

std::string HighNames[11];
double HighScores[11];

void ResetModule() {
    // Value-initialising zeroes every board cell, index 0 included, and every counter, so the next
    // game starts from an empty well.
    Game = GameState{};
    PrevGame = GameState{};
    NewPieceDue = GameOver = Dropping = Paused = false;
    TickDelay = 0;
    DropStartRow = 0;
    MusicStart = 0;
    ResetOptions();
    // All 11 slots are cleared, including entry 0 and entries 6..10, which the table leaves
    // unused.
    for (int i = 0; i < 11; ++i) {
        HighNames[i].clear();
        HighScores[i] = 0;
    }
}

}  // namespace game
