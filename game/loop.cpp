// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/loop.h"

#include "game/fall.h"
#include "game/game_state.h"
#include "game/lines.h"
#include "game/pieces.h"
#include "game/wait.h"
#include "host/host.h"
#include "host/numeric.h"
#include "sound/sound.h"
#include "store/high_scores.h"
#include "ui/draw_board.h"

namespace game {

namespace {

// A kind 1..7 drawn from one random number. The product is taken in double
// so that a value just below 1 can never round up to 7.
std::int16_t RandomKind(host::Runtime& runtime) {
    return static_cast<std::int16_t>(static_cast<int>(static_cast<double>(runtime.Rnd()) * 7) + 1);
}

// The score's decimal text, as the high-score table and its file show it too:
// they hold scores as doubles, which are exact for every whole number below
// 2^53, far more than any game scores.
void ShowScore(host::Forms& forms) {
    forms.SetLabel(host::Label::Score, 0, host::NumberText(static_cast<double>(Game.Score)));
}

}  // namespace

void PlayGame() {
    host::Runtime& runtime = host::GetRuntime();
    host::Forms& forms = host::GetForms();

    sound::StartMusic();
    // Lets a key pressed during the set-up run before the first piece exists.
    runtime.DoEvents();
    runtime.Randomize();
    GameOver = false;
    NewPieceDue = true;
    Game.NextPiece = RandomKind(runtime);

    do {
        PrevGame = Game;
        if (NewPieceDue) {
            Game.CurPiece = Game.NextPiece;
            Game.NextPiece = RandomKind(runtime);
            Game.PieceX = 5;
            Game.PieceState = 1;
            Game.PieceY = Game.CurPiece == 1 ? 1 : 2;
            PlaceNewPiece();
            host::GetCanvas().SetNextPicture(Game.NextPiece);
            NewPieceDue = false;
        } else {
            MoveDown();
        }
        ui::DrawBoard();

        if (NewPieceDue) {  // the fall step of this pass landed the piece
            CheckLines();
            ShowScore(forms);
            forms.SetLabel(host::Label::Level, 0, host::NumberText(Game.Level));
            forms.SetLabel(host::Label::Lines, 0, host::NumberText(Game.Lines));
        }

        if (Dropping) {
            // A dropped piece falls without waiting; once it lands it earns
            // one point per row fallen since the first Down press.
            if (NewPieceDue) {
                Dropping = false;
                if (DropStartRow != 0) {
                    Game.Score += Game.PieceY - DropStartRow;
                    ShowScore(forms);
                    DropStartRow = 0;
                }
            }
        } else {
            GameDelay(TickDelay);
        }
    } while (!GameOver);

    Game.GameRunning = 0;
    sound::StopMusic();
    forms.MsgBox("Xuegu Fináu", "Pulzan32");
    store::CheckHighScore();

    forms.SetMenuEnabled(host::MenuItem::NewGame, true);
    forms.SetMenuEnabled(host::MenuItem::EndGame, false);
    forms.SetMenuEnabled(host::MenuItem::HighScore, true);
    forms.SetMenuEnabled(host::MenuItem::Pause, false);
}

}  // namespace game
