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

namespace Pulzan {

namespace {

const std::string kPauseCaption = "Pulzan32 - Pausao";
const std::string kCaption = "Pulzan32";

// Longest sleep between two looks at the clock and the flags. Any window
// event ends the sleep at once, so this only bounds how late a paused wait
// notices the music's restart time; each wake-up costs a little CPU, and 20 a
// second keep a waiting or paused game well under 1% of a core.
constexpr double kPoll = 0.05;

}  // namespace

void GameDelay(const double& delay) {
    if (Dropping) {
        return;  // a drop never waits
    }
    host::Host& h = host::Get();
    const float start = h.Timer();
    int lastState = h.WindowState(host::Form::Pulzan);

    for (;;) {
        // Every clock reading is fresh. A clock below start means midnight
        // has passed: the wait ends. A pause holds the wait however long.
        const bool paused = Paused;
        const bool early = static_cast<double>(h.Timer() - start) < delay;
        const bool sameDay = h.Timer() >= start;
        if (!(paused || (early && sameDay))) {
            break;
        }

        RestartMusic();
        if (GameOver || Dropping) {
            return;  // keeps the pause caption, if any
        }
        if (Paused) {
            if (h.Caption(host::Form::Pulzan) != kPauseCaption) {
                h.SetCaption(host::Form::Pulzan, kPauseCaption);
            }
            // Restoring the window shows a blank well until the next copy.
            if (h.WindowState(host::Form::Pulzan) != lastState) {
                CopyBuffer();
            }
            lastState = h.WindowState(host::Form::Pulzan);
        }
        // Sleep until the next window event, never past the end of the wait
        // nor longer than one poll, then let the events run. Sleeping first
        // means the handlers' changes (a pause, a drop, the end of the game)
        // are looked at as soon as they have run.
        double bound = kPoll;
        if (!Paused) {
            const double left = delay - static_cast<double>(h.Timer() - start);
            bound = std::clamp(left, 0.0, kPoll);
        }
#ifndef PULZAN_SPIN_WAIT  // the measurements' reference build polls without a break
        if (bound > 0) {
            h.WaitForEvents(bound);
        }
#else
        (void)bound;
#endif
        h.DoEvents();
    }

    if (h.Caption(host::Form::Pulzan) == kPauseCaption) {
        h.SetCaption(host::Form::Pulzan, kCaption);
    }
}

}  // namespace Pulzan
