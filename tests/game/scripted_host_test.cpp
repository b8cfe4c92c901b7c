// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At queues a callback for a clock time. WaitForEvents moves now to the earliest queued time, or
// by the whole bound when nothing is queued, and DoEvents runs what is due. The clock therefore
// goes to 0.1, then 0.2, then 1.2 after the empty wait.
TEST(ScriptedHost, RunsEventsInClockOrderWhileWaiting) {
    host::ScriptedHost h;
    std::vector<int> seen;
    h.At(h.now + 0.2, [&] { seen.push_back(2); });
    h.At(h.now + 0.1, [&] { seen.push_back(1); });
    const double start = h.now;
    h.WaitForEvents(1.0);  // wakes at the first event
    EXPECT_DOUBLE_EQ(h.now, start + 0.1);
    h.DoEvents();
    h.WaitForEvents(1.0);
    h.DoEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    h.WaitForEvents(1.0);  // nothing left: the whole bound passes
    EXPECT_DOUBLE_EQ(h.now, start + 1.2);

    // A time already past stops the wait at once, so now stays at start + 1.2.
    h.At(h.now - 0.5, [] {});  // already due: no sleep at all
    h.WaitForEvents(1.0);
    EXPECT_DOUBLE_EQ(h.now, start + 1.2);
}

TEST(ScriptedHost, ClockWrapsAtMidnightAndRandomStaysBelowOne) {
    host::ScriptedHost h;
    // Timer counts seconds since midnight, so one day plus 5 s reads as 5.
    h.now = 86400.0 + 5.0;
    EXPECT_FLOAT_EQ(h.Timer(), 5.0f);
    h.Randomize();
    for (int i = 0; i < 10000; ++i) {
        const float r = h.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

// The cell of a pixel is (x − 1) / 16 + 1, so (16·9 + 1, 16·17 + 1) is tile (10, 18). The screen
// changes only when the buffer is copied onto the board: 160 × 288 pixels from (1, 1), which is 10
// by 18 tiles.
TEST(ScriptedHost, ScreenChangesOnlyWithTheBufferCopy) {
    host::ScriptedHost h;
    const host::DC tile = h.HDC(host::TilePicture(3));
    h.BitBlt(host::ScriptedHost::kBufferDC, 16 * 9 + 1, 16 * 17 + 1, 16, 16, tile, 0, 0);
    EXPECT_EQ(h.BufferTile(10, 18), tile);
    EXPECT_EQ(h.ScreenTile(10, 18), 0);
    h.BitBlt(host::ScriptedHost::kBoardDC, 0, 0, 160, 288, host::ScriptedHost::kBufferDC, 1, 1);
    EXPECT_EQ(h.ScreenTile(10, 18), tile);
    EXPECT_EQ(h.Calls("BitBlt").size(), 2u);
}

// A TileCopy holds column, row and kind, so (17, 33) gives (2, 3). The optional arguments bound
// the log range: from mark, or from 0 up to the first Wave entry. Recorded times are the clock at
// the call, t0 for the wave and t0 + 0.25 after Advance. Find returns the first matching index
// from its start, or log.size() when there is none.
TEST(ScriptedHost, TypedViewsReadTheDrawingAndSoundCalls) {
    using H = host::ScriptedHost;
    H h;
    const double t0 = h.now;
    h.BitBlt(H::kBufferDC, 1, 16 * 17 + 1, 16, 16, h.HDC(host::TilePicture(0)), 0, 0);
    // A copy with all handles zero is logged, but neither the tile view nor the board-copy view
    // counts it.
    h.BitBlt(0, 1, 1, 16, 16, 0, 0, 0);  // no handles yet: neither a tile nor a copy
    h.BitBlt(H::kBufferDC, 16 * 9 + 1, 1, 16, 16, h.HDC(host::TilePicture(7)), 0, 0);
    h.SndPlaySound("/a b/Sound2.wav", host::kSndAsync);
    h.Advance(0.25);
    h.BitBlt(H::kBoardDC, 0, 0, 160, 288, H::kBufferDC, 1, 1);
    h.MciSendString("play /a/Pulzan32.mid");
    const std::size_t mark = h.log.size();
    h.BitBlt(H::kBufferDC, 17, 33, 16, 16, h.HDC(host::TilePicture(3)), 0, 0);

    EXPECT_EQ(h.TileCopies(), (std::vector<H::TileCopy>{{1, 18, 0}, {10, 1, 7}, {2, 3, 3}}));
    EXPECT_EQ(h.TileCopies(mark), (std::vector<H::TileCopy>{{2, 3, 3}}));
    EXPECT_EQ(h.TileCopies(0, h.Find("Wave")), (std::vector<H::TileCopy>{{1, 18, 0}, {10, 1, 7}}));
    EXPECT_EQ(h.BoardCopies(), std::vector<double>{t0 + 0.25});
    EXPECT_TRUE(h.BoardCopies(mark).empty());
    EXPECT_EQ(h.Waves(), std::vector<std::string>{"/a b/Sound2.wav"});
    EXPECT_EQ(h.WaveTimes("/a b/Sound2.wav"), std::vector<double>{t0});
    EXPECT_EQ(h.MusicCommands(), std::vector<std::string>{"play /a/Pulzan32.mid"});
    EXPECT_EQ(h.MusicTimes("play /a/Pulzan32.mid"), std::vector<double>{t0 + 0.25});
    EXPECT_EQ(h.Find("Mci"), mark - 1);
    EXPECT_EQ(h.Find("Mci", mark), h.log.size());

    // After ClearLog every view reads empty, since all of them read the log.
    h.ClearLog();
    EXPECT_TRUE(h.TileCopies().empty());
    EXPECT_TRUE(h.BoardCopies().empty());
    EXPECT_TRUE(h.Waves().empty());
    EXPECT_TRUE(h.MusicCommands().empty());
}

}  // namespace
