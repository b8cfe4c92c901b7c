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

// Options, kept in the settings file.
extern double StartingLevel;
extern bool FillLines;
extern bool PlaySounds;
extern bool HideSplash;

// The check-box options: each flag with its key in the settings file and
// its box in the options dialog. Reading, writing, resetting and showing the
// flags all go through this one list; the starting level, a number in a
// text box, has code of its own.
struct FlagOption {
    const char* key;  // in the settings file, as "True" or "False"
    const char* box;  // the name of its row in the options dialog's layout
    bool* flag;
};
inline constexpr FlagOption kFlagOptions[] = {
    {"Fill Lines", "chkFillLines", &FillLines},
    {"Play Sounds", "chkPlaySounds", &PlaySounds},
    {"Hide Splash", "chkSkipIntro", &HideSplash},
};

// The high-score table: entries 1..5 are used, entry 1 is the best.
extern std::string HighNames[11];
extern double HighScores[11];

// Puts every variable above back to its state at program start (all zero,
// false and empty). For tests, which run many programs in one process.
void ResetModule();

}  // namespace game
