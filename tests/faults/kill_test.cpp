// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program killed with SIGKILL while it saves: after every kill each file
// holds a whole version, never an empty, torn or mixed one, and the
// temporary files of the killed saves do not pile up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "fault_support.h"
#include "host/profile.h"
#include "host/scripted_host.h"
#include "store/high_scores.h"
#include "store/settings.h"
#include "support/places.h"

namespace {

using faults::kVersions;

constexpr int kKills = 200;

// Starts the save loop on dir; returns its pid once its first round of saves
// is done, or -1 when it did not get that far.
pid_t StartSaveLoop(const std::string& dir, const std::string& tmp) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::execl(places::kSaveLoop, "pulzan_save_loop", dir.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    char c;
    const bool started = pid > 0 && ::read(out[0], &c, 1) == 1;
    ::close(out[0]);
    if (!started && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(KillTest, EveryFileIsWholeAfterEachOfManyKillsMidSave) {
    faults::Scratch s;
    faults::Scratch ref;
    host::ScriptedHost h;
    host::Set(&h);

    // What whole saves write: the two score files and the two settings files.
    ref.Aim(h);
    std::set<std::string> wholeScores, wholeSettings;
    for (const faults::Version& v : {kVersions[1], kVersions[0]}) {
        faults::Apply(v);
        store::SaveHighScores();
        store::SaveSettings();
        wholeScores.insert(ReadFile(ref.scores()));
        wholeSettings.insert(ReadFile(ref.ini()));
    }
    ASSERT_EQ(wholeScores.size(), 2u);
    ASSERT_EQ(wholeSettings.size(), 2u);

    // The files start as the first version.
    s.Aim(h);
    faults::Apply(kVersions[0]);
    store::SaveHighScores();
    store::SaveSettings();

    const std::string tmp = s.root + "/tmp";
    std::filesystem::create_directories(tmp);
    std::mt19937 random(20240611);
    std::size_t mostScoreTemps = 0, mostSettingsTemps = 0;
    int leftTemporary = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = StartSaveLoop(s.root, tmp);
        ASSERT_GT(pid, 0) << "the save loop did not start";
        // Anywhere within a few rounds of saves.
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const std::string scores = ReadFile(s.scores());
        ASSERT_TRUE(wholeScores.count(scores)) << "kill " << kill << ": " << scores;
        const std::string ini = ReadFile(s.ini());
        ASSERT_TRUE(wholeSettings.count(ini)) << "kill " << kill << ": " << ini;
        const std::size_t scoreTemps = faults::Temporaries(s.app()).size();
        const std::size_t settingsTemps = faults::Temporaries(s.config()).size();
        mostScoreTemps = std::max(mostScoreTemps, scoreTemps);
        mostSettingsTemps = std::max(mostSettingsTemps, settingsTemps);
        leftTemporary += scoreTemps + settingsTemps > 0;
    }
    std::printf("%d kills: %d left a temporary file\n", kKills, leftTemporary);
    // Each run clears what killed runs left, so only the save in flight at
    // the kill leaves a temporary file.
    EXPECT_LE(mostScoreTemps, 1u);
    EXPECT_LE(mostSettingsTemps, 1u);
    EXPECT_FALSE(Exists(s.userScores())) << "the program directory could be written";

    // The next save clears the last one's, and the files read as one version.
    store::LoadHighScores();
    store::LoadSettings();
    store::SaveHighScores();
    store::SaveSettings();
    EXPECT_TRUE(faults::Temporaries(s.app()).empty());
    EXPECT_TRUE(faults::Temporaries(s.config()).empty());
    EXPECT_TRUE(wholeScores.count(ReadFile(s.scores())));
    host::Set(nullptr);
}

}  // namespace
