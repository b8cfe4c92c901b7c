// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frm_pulzan.h"

#include <cstdlib>
#include <exception>

#include "game/fall.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/rotation.h"
#include "host/host.h"
#include "sound/sound.h"
#include "store/high_scores.h"
#include "ui/draw_board.h"
#include "ui/frm_high_score.h"

namespace ui::frmPulzan {

void Form_Load() {
    host::GetCanvas().SetNextPicture(0);  // the preview stays empty until the first spawn

    // With PieceState still 0 none of these finds a case to act on: the
    // board stays empty and the calls only snapshot and draw (with handles
    // that are still 0, so nothing shows).
    game::Game.CurPiece = 5;
    game::Game.PieceX = 5;
    game::Game.PieceY = 5;
    game::MoveDown();
    game::MoveLeft();
    game::MoveRight();
    game::RotatePiece();

    store::LoadHighScores();
}

void Form_Activate() {
    CopyBuffer();
}

// Called inside a game's wait: acts on the well or sets a flag, never runs the loop.
void Form_KeyDown(int keyCode) {
    if (game::Game.GameRunning != 0 && !game::NewPieceDue && !game::Paused) {
        switch (keyCode) {
            case host::kKeyLeft:
                game::MoveLeft();
                break;
            case host::kKeyRight:
                game::MoveRight();
                break;
            case host::kKeyUp:
            case host::kKeyClear:
                game::RotatePiece();
                break;
            case host::kKeyDown:
                game::Dropping = true;
                if (game::DropStartRow == 0) {  // the first press of this piece counts
                    game::DropStartRow = game::Game.PieceY;
                }
                break;
            case host::kKeyP:
                game::Paused = true;
                break;
            default:
                break;
        }
    } else if (keyCode == host::kKeyP && game::Game.GameRunning != 0 && game::Paused) {
        game::Paused = false;
    }
}

void Form_Resize() {
    // Restoring a minimised window pauses a running game, so that the player
    // finds it where it was.
    if (host::GetForms().WindowState(host::Form::Pulzan) == host::kNormal &&
        game::Game.GameRunning != 0) {
        game::Paused = true;
    }
}

void Form_Unload() {
    if (store::SaveWaiting()) {
        store::EndWhenSaved();  // the entry the player has just typed is written first
        return;
    }
    host::Runtime& runtime = host::GetRuntime();
    // A failing step must not keep the program from ending.
    try {
        runtime.DoEvents();
    } catch (const std::exception&) {
    }
    try {
        if (game::PlaySounds) {
            sound::StopMusic();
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
    game::NewGame();  // returns when the game is over
}

void mnuPause_Click() {
    game::Paused = !game::Paused;
}

void mnuEndGame_Click() {
    game::GameOver = true;
}

void mnuHighScore_Click() {
    ShowHighScores();
}

void mnuExit_Click() {
    Form_Unload();
}

void mnuInstruct_Click() {
    if (game::Game.GameRunning != 0) {
        game::Paused = true;
    }
    host::GetForms().Show(host::Form::Instruct, true);
}

void mnuAbout_Click() {
    if (game::Game.GameRunning != 0) {
        game::Paused = true;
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

}  // namespace ui::frmPulzan
