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

// Longest sleep between two looks at the clock and the events.
constexpr double kPoll = 0.005;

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
        h.DoEvents();

        // Sleep until the next event, but never past the end of the wait nor
        // longer than one poll, so the clock and the flags are looked at again
        // soon. The handlers just run may have ended the wait already.
        if (GameOver || Dropping) {
            continue;
        }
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
    }

    if (h.Caption(host::Form::Pulzan) == kPauseCaption) {
        h.SetCaption(host::Form::Pulzan, kCaption);
    }
}

}  // namespace Pulzan
