// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// DrawBoard on the real Qt images: the program's host with its main window
// shown, tiles and buffer as the game draws them, and the copy onto the
// visible board that repaints it. Run on an X display (or with
// QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstring>

#include "game/game_state.h"
#include "ui/draw_board.h"
#include "ui/qt/application.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

using Board = decltype(game::GameState::Board);

// The handles as a new game fetches them.
void FetchHandles(host::Canvas& h) {
    for (int k = 0; k <= 7; ++k) {
        game::Game.TileDC[k] = h.HDC(host::TilePicture(k));
    }
    game::Game.BoardDC = h.HDC(host::Picture::Board);
    game::Game.BufferDC = h.HDC(host::Picture::Buffer);
}

// Draws b after a, as the game does: snapshot, change, DrawBoard.
void Step(const Board& to) {
    game::PrevGame = game::Game;
    std::memcpy(game::Game.Board, to, sizeof(Board));
    ui::DrawBoard();
}

// A fall step of a lying I piece on a half-full well: four cells vacated and
// four covered, the most a move, a turn or a fall step changes. The copy onto
// the board repaints the part that changed.
void BM_DrawBoardMove(benchmark::State& state) {
    Board a{}, b{};
    for (int c = 1; c <= game::kColumns; ++c) {
        for (int r = 10; r <= game::kRows; ++r) {
            a[c][r] = b[c][r] = static_cast<std::int16_t>((c + r) % 7 + 1);
        }
    }
    for (int c = 4; c <= 7; ++c) {
        a[c][5] = 1;
        b[c][6] = 1;
    }
    Step(a);
    bool flip = false;
    for (auto _ : state) {
        Step(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_DrawBoardMove)->UseRealTime();

// Every one of the 180 cells changes: a new game after a full well, or a
// collapse of the whole stack.
void BM_DrawBoardWhole(benchmark::State& state) {
    Board a{}, b{};
    for (int c = 1; c <= game::kColumns; ++c) {
        for (int r = 1; r <= game::kRows; ++r) {
            a[c][r] = static_cast<std::int16_t>((c + r) % 7 + 1);
            b[c][r] = static_cast<std::int16_t>((c + r + 3) % 7 + 1);
        }
    }
    Step(a);
    bool flip = false;
    for (auto _ : state) {
        Step(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_DrawBoardWhole)->UseRealTime();

// The copy of the buffer onto the board alone (window activation, the
// paused wait after a restore).
void BM_CopyBuffer(benchmark::State& state) {
    for (auto _ : state) {
        ui::CopyBuffer();
    }
}
BENCHMARK(BM_CopyBuffer)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Set up as the program sets itself up, so that repaints reach the
    // display the same way.
    const auto app = ui::qt::MakeApplication(argc, argv);
    ui::qt::QtPlatform platform;
    host::Set(platform.Roles());
    platform.forms.Main().show();
    // A window not yet exposed paints nothing: wait for it, a bounded while.
    QElapsedTimer shown;
    shown.start();
    while (!platform.forms.Main().windowHandle()->isExposed() && shown.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
    FetchHandles(platform.canvas);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
