// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/wait.h"

#include <algorithm>
#include <string>

#include "game/game_state.h"
#include "host/host.h"
#include "sound/sound.h"
#include "ui/draw_board.h"

namespace game {

namespace {

const std::string kPauseCaption = "Pulzan32 - Pausao";
const std::string kCaption = "Pulzan32";

constexpr double kDay = 86400;  // the clock's seconds from midnight to midnight

}  // namespace

void GameDelay(const double& delay) {
    if (Dropping) {
        return;  // a drop never waits
    }
    host::Runtime& runtime = host::GetRuntime();
    host::Forms& forms = host::GetForms();
    const float start = runtime.Timer();
    int lastState = forms.WindowState(host::Form::Pulzan);

    for (;;) {
        // Every clock reading is fresh. A clock below start means midnight
        // has passed: the wait ends. A pause holds the wait however long.
        const bool paused = Paused;
        const bool early = static_cast<double>(runtime.Timer() - start) < delay;
        const bool sameDay = runtime.Timer() >= start;
        if (!(paused || (early && sameDay))) {
            break;
        }

        sound::RestartMusic();
        if (GameOver || Dropping) {
            return;  // keeps the pause caption, if any
        }
        if (Paused) {
            if (forms.Caption(host::Form::Pulzan) != kPauseCaption) {
                forms.SetCaption(host::Form::Pulzan, kPauseCaption);
            }
            // Restoring the window shows a blank well until the next copy.
            if (forms.WindowState(host::Form::Pulzan) != lastState) {
                ui::CopyBuffer();
            }
            lastState = forms.WindowState(host::Form::Pulzan);
        }
        // Sleep until the next thing is due, then let the events run: the
        // end of the wait (unless paused), midnight, which ends a wait, and
        // the tune's restart; any window event ends the sleep at once, and a
        // host may run the handlers of the events that end it inside the
        // sleep (the Qt runtime does). A paused game with no tune to restart
        // sleeps until the player acts. The flags and the clock are looked at
        // again right after, at the top of the loop, so the handlers' changes
        // (a pause, a drop, the end of the game) count at once.
        double bound = sound::SecondsToMusicRestart();
        if (!Paused) {
            const double now = runtime.Timer();
            const double left = delay - static_cast<double>(static_cast<float>(now) - start);
            bound = std::min({bound, std::max(left, 0.0), std::max(kDay - now, 0.001)});
        }
        if (bound > 0) {
            runtime.WaitForEvents(bound);
        }
        runtime.DoEvents();
    }

    if (forms.Caption(host::Form::Pulzan) == kPauseCaption) {
        forms.SetCaption(host::Form::Pulzan, kCaption);
    }
}

}  // namespace game
