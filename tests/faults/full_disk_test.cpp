// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A full disk: saving fails, the old files stay whole, no temporary file is
// left, the table in memory keeps every entry of the run and the options in
// memory stay; once there is room again the next save writes them all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>

#include <functional>
#include <string>

#include "fault_support.h"
#include "game/options.h"
#include "store/settings.h"
#include "support/scripted_test.h"

namespace {

using faults::Entry;
using faults::kVersions;

class FullDiskTest : public ScriptedTest {
  protected:
    // Plays the run on the disk at base: files of the first version are
    // saved, then fill() leaves no room, two games end with entries and the
    // options change, then release() makes room and one more game ends.
    void Run(const std::string& base, const std::function<void()>& fill,
             const std::function<void()>& release) {
        h.appPath = base + "/app";
        h.configDir = base + "/config";
        h.userDataDir = base + "/data";
        const std::string scores = Scores();
        const std::string ini = Ini();
        const std::string emptyConfig = base + "/config-new";
        for (const std::string& dir : {h.appPath, h.configDir, emptyConfig}) {
            std::filesystem::create_directories(dir);
        }
        faults::Apply(kVersions[0]);
        store::SaveHighScores();
        store::SaveSettings();
        const std::string scoresBefore = ReadFile(scores);
        const std::string iniBefore = ReadFile(ini);
        ASSERT_FALSE(scoresBefore.empty());
        ASSERT_FALSE(iniBefore.empty());

        fill();
        game::ResetModule();
        store::LoadSettings();
        store::LoadHighScores();
        EXPECT_EQ(faults::CurrentTable(), faults::TableOf(kVersions[0]));
        EndGameWith(h, 450, "Zoe");
        EXPECT_EQ(ReadFile(scores), scoresBefore);
        EndGameWith(h, 250, "Xuan");  // the load at game end keeps Zoe
        const faults::Table run = {
            {"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}};
        EXPECT_EQ(faults::CurrentTable(), run);
        store::LoadHighScores();
        EXPECT_EQ(faults::CurrentTable(), run);
        EXPECT_EQ(ReadFile(scores), scoresBefore);
        EXPECT_FALSE(Exists(h.userDataDir + "/scores.lst"));

        // The options dialog's OK: the save fails, the options stay.
        EXPECT_EQ(game::StartingLevel, 3);
        game::StartingLevel = 7;
        game::FillLines = false;
        store::SaveSettings();
        EXPECT_EQ(ReadFile(ini), iniBefore);
        EXPECT_EQ(game::StartingLevel, 7);
        EXPECT_FALSE(game::FillLines);

        // A first start on the full disk runs on the defaults.
        h.configDir = emptyConfig;
        store::LoadSettings();
        EXPECT_EQ(game::StartingLevel, 0);
        EXPECT_FALSE(Exists(emptyConfig + "/Pulzan32.ini"));
        h.configDir = base + "/config";
        game::StartingLevel = 7;

        for (const std::string& dir : {h.appPath, h.configDir, emptyConfig}) {
            EXPECT_TRUE(faults::Temporaries(dir).empty()) << dir;
        }

        release();
        EndGameWith(h, 260, "Pin");
        store::SaveSettings();
        EXPECT_EQ(ReadFile(scores), "Ana:500\r\nZoe:450\r\nBea:400\r\nCris:300\r\nPin:260\r\n");
        store::LoadSettings();
        EXPECT_EQ(game::StartingLevel, 7);
    }

    faults::Scratch s;
};

// A tmpfs of 64 KiB, filled up to the last page.
TEST_F(FullDiskTest, SmallTmpfsFilledToTheBrim) {
    const std::string disk = s.root + "/disk";
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    ASSERT_TRUE(faults::PrivateMounts()) << "no mount namespace of its own, as root";
    ASSERT_TRUE(s.MountTmpfs(disk, 64 * 1024)) << "no tmpfs mounted, as root";
    const std::string filler = disk + "/filler";
    Run(
        disk,
        [&] {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            const std::string block(4096, 'f');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            const char one = 'f';
            while (::write(fd, &one, 1) > 0) {
            }
            EXPECT_EQ(errno, ENOSPC);
            ::close(fd);
        },
        [&] { std::filesystem::remove(filler); });
}

// No file of this process may grow past 16 bytes: every write past that
// fails with EFBIG, as on a full disk, on any file system.
TEST_F(FullDiskTest, FileSizeLimitStopsEveryWrite) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    Run(
        s.root,
        [&] {
            rlimit small = old;
            small.rlim_cur = 16;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        },
        [&] { ::setrlimit(RLIMIT_FSIZE, &old); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
}

}  // namespace
