// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ui/qt/first_frame.h"

namespace {

// Runs the event loop, which waits for events in between, for a moment.
void Spin() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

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
    for (int k = 0; k < 100 && calls == 0; ++k) {
        Spin();
    }
    EXPECT_EQ(calls, 1);
    window.repaint();
    window.update();
    Spin();
    EXPECT_EQ(calls, 1);
}

}  // namespace
