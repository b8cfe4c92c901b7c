// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/options.h"
#include "game/wait.h"
#include "rules_support.h"
#include "support/scripted_test.h"

namespace {

using namespace game;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

// Captions are logged as "Caption <form>|<text>". These two are the paused and plain captions of
// the Pulzan form.
const std::string kPaused = "Caption Pulzan|Pulzan32 - Pausao";
const std::string kPlain = "Caption Pulzan|Pulzan32";

// The float clock of the day reads in steps of 1/256 s at ten o'clock.
constexpr double kTick = 0.01;

class Wait : public ScriptedTest {
  protected:
    // Sets the plain caption and then clears the log, so the tests see only caption changes made
    // by GameDelay. It records the starting clock.
    Wait() {
        rules_test::UseHostHandles(h);
        h.SetCaption(host::Form::Pulzan, "Pulzan32");
        h.ClearLog();
        start = h.now;
    }
    // Clock times, from the start, of the log entries that are text.
    std::vector<double> TimesOf(const std::string& text) const {
        std::vector<double> out;
        for (const auto& e : h.log) {
            if (e.text == text) {
                out.push_back(e.time - start);
            }
        }
        return out;
    }
    std::vector<double> TunePlays() const { return Since(start, h.MusicTimes("play " + Tune())); }
    // Schedules the action at an offset from start, the same base that TimesOf and TunePlays
    // measure from.
    void After(double seconds, std::function<void()> action) {
        h.At(start + seconds, std::move(action));
    }
    // Tests reset this before each further wait, so After schedules relative to that wait.
    double start = 0;
};

TEST_F(Wait, WhileDroppingReturnsAtOnceTouchingNothing) {
    // With Dropping set, GameDelay returns before it reads the clock, shows a pause or restarts
    // the music, even though Paused and PlaySounds are both set.
    Dropping = true;
    Paused = true;
    PlaySounds = true;
    GameDelay(0.5);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.now, start);
    EXPECT_EQ(MusicStart, 0.0f);
}

TEST_F(Wait, LastsTheDelayRunningEventsOnTimeAndRereadsTheDelay) {
    double seenAt = 0;
    After(0.2, [&] { seenAt = h.now - start; });
    TickDelay = 0.5;
    // Passing the global also matters below: the wait rereads TickDelay while it runs.
    GameDelay(TickDelay);
    EXPECT_NEAR(seenAt, 0.2, 1e-9);
    EXPECT_NEAR(h.now - start, 0.5, kTick);
    EXPECT_TRUE(h.log.empty()) << "no caption, no music, no drawing";

    // A handler that shortens the delay ends the running wait early.
    start = h.now;
    // At 0.1 s the delay becomes 0.05 s, which has already passed, so the wait ends at 0.1 s
    // instead of 0.05 s.
    After(0.1, [] { TickDelay = 0.05; });
    GameDelay(TickDelay);
    EXPECT_NEAR(h.now - start, 0.1, kTick);
}

TEST_F(Wait, APauseHoldsTheWaitAndAResumeLongAfterEndsItAtOnce) {
    After(0.1, [] { Paused = true; });
    After(3.0, [] { Paused = false; });
    // The pause at 0.1 s holds the wait past its 0.5 s end. The resume at 3.0 s finds the delay
    // long over and ends the wait at once, with the plain caption put back.
    GameDelay(0.5);
    EXPECT_NEAR(h.now - start, 3.0, kTick);
    EXPECT_EQ(h.Calls("Caption"), (std::vector<std::string>{kPaused, kPlain}));
    EXPECT_NEAR(TimesOf(kPaused).at(0), 0.1, kTick);
}

TEST_F(Wait, EndingTheGameOrDroppingLeavesTheWaitAndTheCaption) {
    After(0.1, [] { Paused = true; });
    After(1.0, [] { GameOver = true; });
    // GameOver ends the paused wait at 1.0 s without restoring the caption.
    GameDelay(0.5);
    EXPECT_NEAR(h.now - start, 1.0, kTick);
    EXPECT_EQ(h.Calls("Caption"), std::vector<std::string>{kPaused});
    EXPECT_EQ(h.Caption(host::Form::Pulzan), "Pulzan32 - Pausao");

    // The next game's first wait, unpaused, puts the plain caption back.
    GameOver = false;
    Paused = false;
    start = h.now;
    After(0.2, [] { Dropping = true; });
    GameDelay(0.5);
    EXPECT_NEAR(h.now - start, 0.2, kTick);
    EXPECT_EQ(h.Caption(host::Form::Pulzan), "Pulzan32 - Pausao") << "left by the drop";
    Dropping = false;
    // Neither dropping nor paused, the wait restores the plain caption.
    GameDelay(0.5);
    EXPECT_EQ(h.Caption(host::Form::Pulzan), "Pulzan32");
}

TEST_F(Wait, PassingMidnightEndsTheWaitAndTheNextWaitRestartsTheMusic) {
    // The clock of the day wraps to 0 at 86400 s. The wait starts 0.05 s before midnight and ends
    // at the wrap instead of after 0.5 s.
    h.now = 86400.0 - 0.05;
    h.timeLimit = h.now + 60;
    start = h.now;
    MusicStart = 86000.0f;  // recorded while sounds were on
    PlaySounds = false;
    GameDelay(0.5);
    EXPECT_NEAR(h.now - start, 0.05, kTick);
    EXPECT_TRUE(h.MusicCommands().empty());

    // The clock now reads less than MusicStart, so the tune restarts with sounds off. MusicStart
    // is reset near 0, and this wait then runs its full 0.5 s: 0.05 + 0.5 = 0.55 s in all.
    GameDelay(0.5);
    EXPECT_EQ(h.MusicCommands(), std::vector<std::string>{"play " + Tune()});
    EXPECT_LT(MusicStart, 0.1f);
    EXPECT_NEAR(h.now - start, 0.55, kTick);
}

TEST_F(Wait, ALongPauseRestartsTheMusicEvery150Seconds) {
    PlaySounds = true;
    MusicStart = h.Timer();
    Paused = true;
    After(610.0, [] { Paused = false; });
    // A pause of 610 s with sounds on restarts the tune at 150, 300, 450 and 600 s, so there are
    // four plays.
    GameDelay(0.5);
    const auto plays = TunePlays();
    ASSERT_EQ(plays.size(), 4u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_NEAR(plays[i], 150.0 * static_cast<double>(i + 1), 0.05);
    }
    EXPECT_NEAR(h.now - start, 610.0, kTick);
}

TEST_F(Wait, AnUnpausedWaitSleepsOnceToItsEnd) {
    PlaySounds = true;
    MusicStart = h.Timer();
    GameDelay(0.5);
    // With no events due, the whole delay is one sleep rather than a busy loop.
    EXPECT_THAT(h.sleeps, ElementsAre(DoubleNear(0.5, kTick)));
}

TEST_F(Wait, APausedWaitSleepsUntilThePlayerActsOrTheTuneIsDue) {
    // Sounds off: nothing is due until the player resumes.
    After(0.1, [] { Paused = true; });
    After(1000.0, [] { Paused = false; });
    // The first sleep asks for the full 0.5 s and is woken at 0.1 s by the pause. With sounds off
    // nothing is due, so the next sleep is unbounded until the resume at 1000 s.
    GameDelay(0.5);
    EXPECT_THAT(h.sleeps,
                ElementsAre(DoubleNear(0.5, kTick), std::numeric_limits<double>::infinity()));

    // Sounds on: it wakes for each restart of the tune, on time.
    h.ClearLog();
    start = h.now;
    PlaySounds = true;
    MusicStart = h.Timer();
    Paused = true;
    After(400.0, [] { Paused = false; });
    GameDelay(0.5);
    EXPECT_THAT(TunePlays(), ElementsAre(DoubleNear(150, kTick), DoubleNear(300, kTick)));
    // Each sleep reaches the next due restart, 150 s ahead. The third sleep, from 300 s, is cut
    // short by the resume at 400 s, so there are only two plays.
    EXPECT_THAT(h.sleeps, ElementsAre(DoubleNear(150, kTick), DoubleNear(150, kTick),
                                      DoubleNear(150, kTick)));
}

TEST_F(Wait, APausedWaitCopiesTheBufferWhenTheWindowStateChanges) {
    // Minimised during play, then restored, which pauses the game.
    h.windowState = host::kMinimised;
    After(0.2, [&] {
        h.windowState = host::kNormal;
        Paused = true;
    });
    After(0.6, [&] { h.windowState = host::kMaximised; });
    After(0.9, [] { Paused = false; });
    // Copies happen at 0.2 s (restored and paused) and 0.6 s (maximised while paused). The resume
    // at 0.9 s makes no copy.
    GameDelay(0.5);
    const auto copies = Since(start, h.BoardCopies());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR(copies[0], 0.2, kTick);
    EXPECT_NEAR(copies[1], 0.6, kTick);

    // Unpaused, a change of the window state draws nothing.
    h.ClearLog();
    After(0.1, [&] { h.windowState = host::kMinimised; });
    GameDelay(0.5);
    EXPECT_TRUE(h.Calls("BitBlt").empty());
}

}  // namespace
