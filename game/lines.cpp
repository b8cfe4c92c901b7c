// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/lines.h"

#include <cstdint>

#include "game/game_state.h"
#include "game/options.h"
#include "game/wait.h"
#include "sound/sound.h"
#include "ui/draw_board.h"

namespace game {

namespace {

constexpr double kPause = 0.1;         // seconds between the visible steps
constexpr double kSpeedStep = 0.0472;  // TickDelay lost per level-up
constexpr int kTopSpeedLevel = 9;      // no faster from here on

// Points per level for 1..4 rows cleared at once, and the sound of each.
constexpr std::int32_t kRowValue[5] = {0, 50, 150, 500, 1000};
const char* const kRowSound[5] = {nullptr, "Sound4.wav", "Sound5.wav", "Sound6.wav", "Sound7.wav"};

}  // namespace

void CheckLines() {
    bool full[kRows + 1] = {};
    int count = 0;
    bool again = false;
    PrevGame = Game;

    // Empty every full row, bottom row first.
    for (int r = kRows; r >= 1; --r) {
        full[r] = true;
        for (int c = 1; c <= kColumns; ++c) {
            if (Game.Board[c][r] == 0) {
                full[r] = false;
                break;
            }
        }
        if (full[r]) {
            ++count;
            for (int c = 1; c <= kColumns; ++c) {
                Game.Board[c][r] = 0;
            }
        }
    }

    ui::DrawBoard();
    GameDelay(kPause);
    if (PlaySounds && count >= 1 && count <= 4) {
        sound::PlaySound(kRowSound[count]);
    }

    // Drop the well above each emptied row by one, one step per row. The
    // flags move with the rows, and the row just handled is looked at again,
    // since the row that fell into it may be an emptied one too.
    for (int r = kRows; r >= 2; --r) {
        if (again) {
            ++r;
            again = false;
        }
        if (full[r]) {
            PrevGame = Game;
            for (int y = r; y >= 2; --y) {
                for (int c = 1; c <= kColumns; ++c) {
                    Game.Board[c][y] = Game.Board[c][y - 1];
                }
                full[y] = full[y - 1];
            }
            for (int c = 1; c <= kColumns; ++c) {
                Game.Board[c][1] = 0;
            }
            full[1] = false;
            again = true;
            GameDelay(kPause);
            ui::DrawBoard();
        }
    }

    if (Game.Lines / 10 < (Game.Lines + count) / 10) {
        if (PlaySounds) {
            sound::PlaySound("Sound1.wav");
        }
        ++Game.Level;
        if (Game.Level <= kTopSpeedLevel) {
            TickDelay -= kSpeedStep;
        }
    }
    Game.Lines = static_cast<std::int16_t>(Game.Lines + count);

    // The points are reckoned in 32 bits: four rows at level 32 and above are
    // worth more than a 16-bit number holds.
    if (count >= 1 && count <= 4) {
        Game.Score += (static_cast<std::int32_t>(Game.Level) + 1) * kRowValue[count];
    }
}

}  // namespace game
