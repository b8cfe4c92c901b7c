// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Small helpers shared by the tests of the rules: the host's drawing handles,
// placing a piece, writing rows from text, and reading the board back.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/pieces.h"
#include "host/scripted_host.h"
#include "support/well_text.h"
#include "ui/draw_board.h"

namespace rules_test {

// Gives Game the handles of the host, as a new game does.
inline void UseHostHandles(host::ScriptedHost& h) {
    for (int k = 0; k < 8; ++k) {
        game::Game.TileDC[k] = h.HDC(host::TilePicture(k));
    }
    game::Game.BoardDC = h.HDC(host::Picture::Board);
    game::Game.BufferDC = h.HDC(host::Picture::Buffer);
}

// Sets the falling piece and writes its squares into the board.
inline void Place(int kind, int state, int px, int py) {
    using namespace game;
    Game.CurPiece = static_cast<std::int16_t>(kind);
    Game.PieceState = static_cast<std::int16_t>(state);
    Game.PieceX = static_cast<std::int16_t>(px);
    Game.PieceY = static_cast<std::int16_t>(py);
    const Offset* s = Shape(kind, state);
    for (int i = 0; i < 4; ++i) {
        Game.Board[px + s[i].dx][py + s[i].dy] = static_cast<std::int16_t>(kind);
    }
}

// Writes row r from ten characters: '.' an empty cell, '1'..'7' a kind.
inline void SetRow(int r, const std::string& cells) {
    for (int c = 1; c <= game::kColumns; ++c) {
        const char ch = cells[c - 1];
        game::Game.Board[c][r] = static_cast<std::int16_t>(ch == '.' ? 0 : ch - '0');
    }
}

using well_text::Row;
using well_text::Rows;

// Paints every cell into the buffer and onto the screen and takes the
// snapshot, so that later checks of the screen see the whole board.
inline void ShowWholeBoard(host::ScriptedHost& h) {
    using namespace game;
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            PrevGame.Board[c][r] = -1;
        }
    }
    ui::DrawBoard();
    PrevGame = Game;
    h.ClearLog();
}

// True when the screen shows every cell of Game.Board with its tile.
inline bool ScreenShowsBoard(const host::ScriptedHost& h) {
    for (int c = 1; c <= game::kColumns; ++c) {
        for (int r = 1; r <= game::kRows; ++r) {
            if (h.ScreenTile(c, r) != game::Game.TileDC[game::Game.Board[c][r]]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace rules_test
