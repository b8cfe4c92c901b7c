// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/new_game.h"

#include <cmath>

#include "game/game_state.h"
#include "game/loop.h"
#include "game/options.h"
#include "host/host.h"
#include "host/numeric.h"
#include "ui/draw_board.h"

namespace game {

void NewGame() {
    host::Runtime& runtime = host::GetRuntime();
    host::Canvas& canvas = host::GetCanvas();
    host::Forms& forms = host::GetForms();

    runtime.Randomize();
    // The snapshot holds the well on the screen (the last game's), so the
    // first redraw below repaints exactly the cells that game left filled.
    PrevGame = Game;
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            Game.Board[c][r] = 0;
        }
    }

    // A tile's handle is read in retained-image mode, where it names the
    // in-memory image that holds the tile picture.
    for (int k = 0; k <= 7; ++k) {
        const host::Picture tile = host::TilePicture(k);
        canvas.SetAutoRedraw(tile, true);
        Game.TileDC[k] = canvas.HDC(tile);
        canvas.SetAutoRedraw(tile, false);
    }
    Game.BoardDC = canvas.HDC(host::Picture::Board);
    Game.BufferDC = canvas.HDC(host::Picture::Buffer);

    Game.Lines = 0;
    Game.CurPiece = 0;
    Game.NextPiece = 0;
    Game.Score = 0;
    Game.PieceState = 0;
    Game.PieceX = 0;
    Game.PieceY = 0;
    Game.Level = static_cast<std::int16_t>(std::nearbyint(StartingLevel));  // halves to even
    Game.GameRunning = -1;

    Dropping = false;
    Paused = false;

    forms.SetLabel(host::Label::Score, 0, "0");
    forms.SetLabel(host::Label::Lines, 0, "0");
    forms.SetLabel(host::Label::Level, 0, host::NumberText(StartingLevel));

    TickDelay = 0.5 - 0.0472 * StartingLevel;
    DropStartRow = 0;

    if (FillLines) {
        // Each cell of rows 10..18 is filled with probability
        // (StartingLevel + 1) / 30 and shown at once, so the fill grows on
        // the screen column by column.
        for (int c = 1; c <= kColumns; ++c) {
            for (int r = 1; r <= kRows; ++r) {
                if (r < 10) {
                    continue;
                }
                const int n = static_cast<int>(static_cast<double>(runtime.Rnd()) * 30);
                if (n <= StartingLevel) {
                    Game.Board[c][r] = static_cast<std::int16_t>(
                        static_cast<int>(static_cast<double>(runtime.Rnd()) * 7) + 1);
                    ui::DrawBoard();
                    PrevGame = Game;
                }
            }
        }
    }

    ui::DrawBoard();
    PrevGame = Game;

    PlayGame();
}

}  // namespace game
