// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "qt_fixture.h"
#include "ui/qt/first_frame.h"

namespace {

// Nothing is called while no window paints, even as the loop waits; once a
// window has painted and the loop waits, it is called once, and later
// paints do not call it again.
TEST(AfterFirstFrame, CallsOnceAfterTheFirstPaint) {
    int calls = 0;
    ui::qt::AfterFirstFrame([&calls] { ++calls; });
    Spin();
    EXPECT_EQ(calls, 0);

    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SpinUntil([&calls] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    window.repaint();
    window.update();
    Spin();
    EXPECT_EQ(calls, 1);
}

// Watching one window: another window's paint does not call it, its own
// does; a window that is gone before it paints never calls it.
TEST(AfterFirstFrame, WatchingOneWindowWaitsForThatWindowsPaint) {
    int calls = 0;
    QWidget watched;
    watched.resize(120, 80);
    ui::qt::AfterFirstFrame([&calls] { ++calls; }, &watched);
    {
        auto gone = std::make_unique<QWidget>();
        ui::qt::AfterFirstFrame([&calls] { calls += 100; }, gone.get());
    }
    QWidget other;
    other.resize(120, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.repaint();
    Spin();
    EXPECT_EQ(calls, 0);

    watched.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&watched));
    SpinUntil([&calls] { return calls > 0; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
