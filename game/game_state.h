// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The module data of the game: one instance of everything, read and written
// in place by the rules, the form logic, the files and the sound decisions.
#pragma once

#include <cstdint>
#include <string>

#include "host/canvas.h"

namespace game {

inline constexpr int kColumns = 10;
inline constexpr int kRows = 18;

struct GameState {
    // Board[c][r], column 1..10 from the left, row 1..18 from the top; a cell
    // holds 0 (empty) or the kind 1..7 of the piece whose square lies there.
    // Index 0 of each dimension is never used, so the code reads as the rules.
    std::int16_t Board[kColumns + 1][kRows + 1];
    host::DC TileDC[8];      // the tiles Fandol0..Fandol7
    std::int16_t Lines;      // rows cleared in this game
    std::int16_t CurPiece;   // kind of the falling piece, 1..7
    std::int16_t NextPiece;  // kind shown in the preview, 1..7
    std::int16_t PieceX;     // column of the pivot square
    std::int16_t PieceY;     // row of the pivot square
    std::int16_t PieceState;
    std::int64_t Score;  // far beyond the reach of any game
    std::int16_t Level;
    host::DC BoardDC;          // picBoard, the visible well
    host::DC BufferDC;         // picBoard2, the off-screen buffer
    std::int16_t GameRunning;  // -1 while a game is in progress, else 0
};

// The live state and the snapshot whose board equals the board on the screen.
extern GameState Game;
extern GameState PrevGame;

// Control variables of a running game.
extern bool NewPieceDue;
extern bool GameOver;
extern bool Dropping;
extern double TickDelay;
extern std::int16_t DropStartRow;
extern bool Paused;
extern float MusicStart;

// The high-score table: entries 1..5 are used, entry 1 is the best.
extern std::string HighNames[11];
extern double HighScores[11];

// Puts every variable above and the options (game/options.h) back to their
// state at program start (all zero, false and empty). For tests, which run
// many programs in one process.
void ResetModule();

}  // namespace game
