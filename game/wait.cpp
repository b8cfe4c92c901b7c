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

// Longest sleep between two looks at the clock and the flags. A window event
// ends the sleep early, so this bounds only how late the wait notices what
// comes without one: the music's restart time (paused or not) and midnight.
// Each wake-up costs a little CPU; 20 a second keep a waiting or paused game
// well under 1% of a core.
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
        // Sleep until a window event comes, at most one poll and, unless
        // paused, not past the end of the wait; a host may run the handlers
        // of the events that end the sleep inside it (the Qt host does).
        // Then let every event still pending run. The flags and the clock
        // are looked at again right after, at the top of the loop, so the
        // handlers' changes (a pause, a drop, the end of the game) count at
        // once.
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
