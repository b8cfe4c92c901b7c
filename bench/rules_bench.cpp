// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of one player action and of one four-row clear, each with the
// drawing the game does after it, on the scripted host. The host records
// every call as text, so the figures include that bookkeeping.
#include <benchmark/benchmark.h>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/lines.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/pieces.h"
#include "game/rotation.h"
#include "host/scripted_host.h"
#include "tests/game/rules_support.h"
#include "ui/draw_board.h"

namespace {

using namespace game;

// A fresh game state on a fresh scripted host for one benchmark.
class Setup {
  public:
    Setup() {
        ResetModule();
        host::Set(&h);
        rules_test::UseHostHandles(h);
        PlaySounds = true;
        h.timeLimit = 1e300;
        // Some landed squares, as in a game under way.
        for (int c = 1; c <= kColumns; ++c) {
            for (int r = 12; r <= kRows; ++r) {
                Game.Board[c][r] =
                    static_cast<std::int16_t>((c * 7 + r * 3) % 5 == 0 ? 0 : 1 + c % 7);
            }
        }
        PrevGame = Game;
    }
    ~Setup() { host::Set(nullptr); }

    // Keeps the host's record from growing without bound, outside the timing.
    void Tidy(benchmark::State& state, std::int64_t i) {
        if ((i & 4095) == 0) {
            state.PauseTiming();
            h.ClearLog();
            if (h.now > 80000) {
                h.now = 36000;
            }
            state.ResumeTiming();
        }
    }

    void Piece(int kind, int state, int px, int py) {
        rules_test::Place(kind, state, px, py);
        PrevGame = Game;
    }

    host::ScriptedHost h;
};

// A J piece moved left, and back right every other time so that it never
// reaches the wall: every call moves and repaints.
void BM_MoveLeft(benchmark::State& state) {
    Setup s;
    s.Piece(2, 1, 6, 5);
    std::int64_t i = 0;
    for (auto _ : state) {
        if (++i & 1) {
            MoveLeft();
        } else {
            MoveRight();
        }
        s.Tidy(state, i);
    }
}
BENCHMARK(BM_MoveLeft);

// A T piece turned round and round in open space.
void BM_RotatePiece(benchmark::State& state) {
    Setup s;
    s.Piece(6, 1, 5, 5);
    std::int64_t i = 0;
    for (auto _ : state) {
        RotatePiece();
        s.Tidy(state, ++i);
    }
}
BENCHMARK(BM_RotatePiece);

// One pass of the game loop without a spawn: snapshot, fall step, draw. The
// piece falls down an empty column to a landing and starts again at the top.
void BM_MoveDown(benchmark::State& state) {
    Setup s;
    for (int r = 1; r <= kRows; ++r) {
        Game.Board[5][r] = 0;
    }
    s.Piece(1, 2, 5, 2);
    std::int64_t i = 0;
    for (auto _ : state) {
        PrevGame = Game;
        MoveDown();
        ui::DrawBoard();
        if (NewPieceDue) {
            state.PauseTiming();
            for (int r = 1; r <= kRows; ++r) {
                Game.Board[5][r] = 0;
            }
            NewPieceDue = false;
            s.Piece(1, 2, 5, 2);
            state.ResumeTiming();
        }
        s.Tidy(state, ++i);
    }
}
BENCHMARK(BM_MoveDown);

// Four full rows at the bottom cleared with their five 0.1 s waits, which
// run on the virtual clock; the rows are filled again outside the timing.
void BM_CheckLinesFourRows(benchmark::State& state) {
    Setup s;
    std::int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 15; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                Game.Board[c][r] = static_cast<std::int16_t>(1 + (c + r) % 7);
            }
        }
        ui::DrawBoard();
        PrevGame = Game;
        Game.Lines = 0;
        Game.Score = 0;
        state.ResumeTiming();
        CheckLines();
        s.Tidy(state, ++i);
    }
}
BENCHMARK(BM_CheckLinesFourRows);

}  // namespace
