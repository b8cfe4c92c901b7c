// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The runtime over Qt on its own, without the game's windows: the clock,
// random numbers, the directories, the wait for events and the end.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <string>

#include "host/qt/qt_runtime.h"

namespace {

class QtRuntimeTest : public ::testing::Test {
  protected:
    host::qt::QtRuntime runtime;
};

TEST_F(QtRuntimeTest, RuntimeServices) {
    const float t = runtime.Timer();
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 86401.0f);
    for (int i = 0; i < 1000; ++i) {
        const float r = runtime.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    EXPECT_EQ(runtime.AppPath(), QCoreApplication::applicationDirPath().toStdString());
    EXPECT_NE(runtime.AppPath().back(), '/');
    EXPECT_EQ(runtime.ConfigDir(), qgetenv("XDG_CONFIG_HOME").toStdString());
    EXPECT_EQ(runtime.UserDataDir(), qgetenv("XDG_DATA_HOME").toStdString() + "/Pulzan32");
}

TEST_F(QtRuntimeTest, DirectoriesFallBackToTheHomeDirectory) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "relative/is/ignored");
    const std::string home = qgetenv("HOME").toStdString();
    EXPECT_EQ(runtime.ConfigDir(), home + "/.config");
    EXPECT_EQ(runtime.UserDataDir(), home + "/.local/share/Pulzan32");
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
}

// Without HOME (or with it empty) the home directory comes from the
// password database, never the root directory.
TEST_F(QtRuntimeTest, WithoutHomeTheDirectoriesComeFromThePasswordDatabase) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string dir = user->pw_dir;
    for (const bool set : {false, true}) {
        if (set) {
            qputenv("HOME", "");
        } else {
            qunsetenv("HOME");
        }
        EXPECT_EQ(runtime.ConfigDir(), dir + "/.config") << "HOME set: " << set;
        EXPECT_EQ(runtime.UserDataDir(), dir + "/.local/share/Pulzan32") << "HOME set: " << set;
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
}

// A wait ends when an event comes, having run it, or when its time is up; a
// non-positive bound returns at once and runs nothing. No time is measured.
TEST_F(QtRuntimeTest, WaitForEventsReturns) {
    runtime.DoEvents();            // nothing left over to wake the waits below
    runtime.WaitForEvents(0.002);  // no event: the bound ends it

    // A wait of 0 or less returns without running anything, even what is due.
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    runtime.WaitForEvents(0);
    runtime.WaitForEvents(-1);
    EXPECT_FALSE(ran);
    runtime.DoEvents();
    ASSERT_TRUE(ran);

    // A timer that fires during the wait has run when it returns, also when
    // only an event can end the wait.
    for (const double bound : {5.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bound);
        ran = false;
        QTimer::singleShot(20, [&ran] { ran = true; });
        runtime.WaitForEvents(bound);
        EXPECT_TRUE(ran);
        runtime.DoEvents();
    }
}

// The end runs its last step (where the audio closes its device) and exits
// at once with status 0: nothing after it runs.
TEST(QtRuntimeEnd, RunsItsLastStepAndExitsWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            host::qt::QtRuntime runtime;
            runtime.AtEnd([] { std::fputs("last step\n", stderr); });
            runtime.End();
            std::fputs("after the end\n", stderr);
        },
        ::testing::ExitedWithCode(0), "^last step\n$");
}

}  // namespace
