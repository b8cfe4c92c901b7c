// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include <cstdlib>
#include <exception>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/new_game.h"
#include "game/rotation.h"
#include "host/host.h"
#include "sound/sound.h"
#include "store/high_scores.h"
#include "ui/draw_board.h"
#include "ui/high_score_dialog.h"

namespace frmPulzan {

using namespace Pulzan;

void Form_Load() {
    host::GetCanvas().SetNextPicture(0);  // the preview stays empty until the first spawn

    // With PieceState still 0 none of these finds a case to act on: the
    // board stays empty and the calls only snapshot and draw (with handles
    // that are still 0, so nothing shows).
    Game.CurPiece = 5;
    Game.PieceX = 5;
    Game.PieceY = 5;
    MoveDown();
    MoveLeft();
    MoveRight();
    RotatePiece();

    LoadHighScores();
}

void Form_Activate() {
    CopyBuffer();
}

void Form_KeyDown(int keyCode) {
    if (Game.GameRunning != 0 && !NewPieceDue && !Paused) {
        switch (keyCode) {
            case host::kKeyLeft:
                MoveLeft();
                break;
            case host::kKeyRight:
                MoveRight();
                break;
            case host::kKeyUp:
            case host::kKeyClear:
                RotatePiece();
                break;
            case host::kKeyDown:
                Dropping = true;
                if (DropStartRow == 0) {  // the first press of this piece counts
                    DropStartRow = Game.PieceY;
                }
                break;
            case host::kKeyP:
                Paused = true;
                break;
            default:
                break;
        }
    } else if (keyCode == host::kKeyP && Game.GameRunning != 0 && Paused) {
        Paused = false;
    }
}

void Form_Resize() {
    // Restoring a minimised window pauses a running game, so that the player
    // finds it where it was.
    if (host::GetForms().WindowState(host::Form::Pulzan) == host::kNormal &&
        Game.GameRunning != 0) {
        Paused = true;
    }
}

void Form_Unload() {
    host::Runtime& runtime = host::GetRuntime();
    // A failing step must not keep the program from ending.
    try {
        runtime.DoEvents();
    } catch (const std::exception&) {
    }
    try {
        if (PlaySounds) {
            StopMusic();
        }
    } catch (const std::exception&) {
    }
    runtime.End();
    std::abort();  // End does not return; the compiler cannot see that through the virtual call
}

void mnuNewGame_Click() {
    host::Forms& forms = host::GetForms();
    forms.SetMenuEnabled(host::MenuItem::NewGame, false);
    forms.SetMenuEnabled(host::MenuItem::EndGame, true);
    forms.SetMenuEnabled(host::MenuItem::HighScore, false);
    forms.SetMenuEnabled(host::MenuItem::Pause, true);
    NewGame();  // returns when the game is over
}

void mnuPause_Click() {
    Paused = !Paused;
}

void mnuEndGame_Click() {
    GameOver = true;
}

void mnuHighScore_Click() {
    ShowHighScores();
}

void mnuExit_Click() {
    Form_Unload();
}

void mnuInstruct_Click() {
    if (Game.GameRunning != 0) {
        Paused = true;
    }
    host::GetForms().Show(host::Form::Instruct, true);
}

void mnuAbout_Click() {
    if (Game.GameRunning != 0) {
        Paused = true;
    }
    host::GetForms().Show(host::Form::About, true);
}

void Click(host::MenuItem item) {
    switch (item) {
        case host::MenuItem::NewGame:
            mnuNewGame_Click();
            break;
        case host::MenuItem::Pause:
            mnuPause_Click();
            break;
        case host::MenuItem::EndGame:
            mnuEndGame_Click();
            break;
        case host::MenuItem::HighScore:
            mnuHighScore_Click();
            break;
        case host::MenuItem::Options:
            mnuOptions_Click();
            break;
        case host::MenuItem::Exit:
            mnuExit_Click();
            break;
        case host::MenuItem::Instruct:
            mnuInstruct_Click();
            break;
        case host::MenuItem::About:
            mnuAbout_Click();
            break;
    }
}

}  // namespace frmPulzan
