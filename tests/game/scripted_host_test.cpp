// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/scripted_host.h"

#include <gtest/gtest.h>

namespace {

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

    h.At(h.now - 0.5, [] {});  // already due: no sleep at all
    h.WaitForEvents(1.0);
    EXPECT_DOUBLE_EQ(h.now, start + 1.2);
}

TEST(ScriptedHost, ClockWrapsAtMidnightAndRandomStaysBelowOne) {
    host::ScriptedHost h;
    h.now = 86400.0 + 5.0;
    EXPECT_FLOAT_EQ(h.Timer(), 5.0f);
    h.Randomize();
    for (int i = 0; i < 10000; ++i) {
        const float r = h.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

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

}  // namespace
