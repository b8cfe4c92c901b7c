// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Read-only places: a program directory, a user-data directory, a settings
// directory, or the files themselves that may not be written. Nothing
// crashes, the old files stay as they were, the table in memory keeps every
// entry of the run, and a save lands wherever it still can. Root writes
// through permission bits, so each case runs twice: once behind read-only
// bind mounts, once in a child that has dropped to the user nobody.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_support.h"
#include "game/options.h"
#include "store/settings.h"
#include "support/scripted_test.h"

namespace {

using faults::kVersions;

struct Case {
    const char* name;
    bool appDir, dataDir, configDir;  // read-only directories
    bool scoresFile, iniFile;         // read-only files
    bool iniExists;
};

const Case kCases[] = {
    {"program directory", true, false, false, false, false, true},
    {"program and user-data directories", true, true, false, false, false, true},
    {"settings directory", false, false, true, false, false, true},
    {"settings directory without a settings file", false, false, true, false, false, false},
    {"score file and settings file", false, false, false, true, true, true},
    {"everything", true, true, true, true, true, true},
};

// Failed checks as text, so that a child can report them too.
struct Checks {
    std::vector<std::string> failed;
    template <typename A, typename B>
    void Equal(const A& got, const B& want, const std::string& what) {
        if (!(got == want)) {
            failed.push_back(what + ": " + ::testing::PrintToString(got) + ", not " +
                             ::testing::PrintToString(want));
        }
    }
};

class ReadOnlyTest : public ScriptedTest {
  protected:
    // Lays out the files of the first version in a fresh scratch tree.
    void Prepare(const faults::Scratch& s, const Case& c) {
        game::ResetModule();
        s.Aim(h);
        faults::Apply(kVersions[0]);
        store::SaveHighScores();
        if (c.iniExists) {
            store::SaveSettings();
        }
        game::ResetModule();
    }

    // A run of the game on the prepared tree.
    Checks Play(const faults::Scratch& s, const Case& c) {
        Checks check;
        const std::string scoresBefore = ReadFile(s.scores());
        const std::string iniBefore = ReadFile(s.ini());
        const bool scoresWritable = !c.appDir && !c.scoresFile;

        store::LoadSettings();
        check.Equal(game::StartingLevel, c.iniExists ? 3.0 : 0.0, "level read");
        check.Equal(game::FillLines, c.iniExists, "fill read");
        store::LoadHighScores();
        check.Equal(faults::CurrentTable(), faults::TableOf(kVersions[0]), "table read");

        EndGameWith(h, 450, "Zoe");
        EndGameWith(h, 250, "Xuan");
        const faults::Table run = {
            {"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}};
        check.Equal(faults::CurrentTable(), run, "table after two games");
        store::LoadHighScores();
        check.Equal(faults::CurrentTable(), run, "table loaded again");
        if (!scoresWritable) {
            check.Equal(ReadFile(s.scores()), scoresBefore, "score file");
            // The user's copy takes the table where it can be written.
            check.Equal(Exists(s.userScores()), !c.dataDir, "user copy exists");
        }

        game::StartingLevel = 7;
        game::HideSplash = false;
        store::SaveSettings();
        check.Equal(game::StartingLevel, 7.0, "level kept");
        check.Equal(game::HideSplash, false, "splash option kept");
        if (c.configDir || c.iniFile) {
            check.Equal(ReadFile(s.ini()), iniBefore, "settings file");
            check.Equal(Exists(s.ini()), c.iniExists, "settings file exists");
        }

        for (const std::string& dir : {s.app(), s.config(), s.data()}) {
            check.Equal(faults::Temporaries(dir), std::vector<std::string>(), dir);
        }
        return check;
    }
};

TEST_F(ReadOnlyTest, BehindReadOnlyBindMounts) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "bind-mounting needs root";
    }
    ASSERT_TRUE(faults::PrivateMounts()) << "no mount namespace of its own, as root";
    for (const Case& c : kCases) {
        faults::Scratch s;
        Prepare(s, c);
        bool mounted = true;
        for (const auto& [on, path] : {std::pair{c.appDir, s.app()},
                                       {c.dataDir, s.data()},
                                       {c.configDir, s.config()},
                                       {c.scoresFile, s.scores()},
                                       {c.iniFile, s.ini()}}) {
            mounted = mounted && (!on || s.MountReadOnly(path));
        }
        ASSERT_TRUE(mounted) << c.name << ": no read-only bind mount, as root";
        for (const std::string& failure : Play(s, c).failed) {
            ADD_FAILURE() << c.name << ": " << failure;
        }
    }
}

TEST_F(ReadOnlyTest, ForAnOrdinaryUser) {
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody";
    const uid_t uid = ::geteuid() == 0 ? nobody->pw_uid : ::geteuid();
    const gid_t gid = ::geteuid() == 0 ? nobody->pw_gid : ::getegid();
    for (const Case& c : kCases) {
        faults::Scratch s;
        Prepare(s, c);
        // The user owns the tree; what must not be written is taken away
        // from the user.
        ::chmod(s.root.c_str(), 0755);
        for (const std::string& path : {s.app(), s.data(), s.config(), s.scores(), s.ini()}) {
            if (Exists(path) && ::chown(path.c_str(), uid, gid) != 0) {
                FAIL() << "chown " << path;
            }
        }
        for (const auto& [on, path] :
             {std::pair{c.appDir, s.app()}, {c.dataDir, s.data()}, {c.configDir, s.config()}}) {
            if (on) {
                ::chmod(path.c_str(), 0555);
            }
        }
        for (const auto& [on, path] : {std::pair{c.scoresFile, s.scores()}, {c.iniFile, s.ini()}}) {
            if (on) {
                ::chmod(path.c_str(), 0444);
            }
        }
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
                    std::fprintf(stderr, "could not become nobody\n");
                    std::_Exit(2);
                }
                const Checks check = Play(s, c);
                for (const std::string& failure : check.failed) {
                    std::fprintf(stderr, "%s\n", failure.c_str());
                }
                std::fflush(stderr);
                std::_Exit(check.failed.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// The user's copy of the table can no longer be written (or read), while the
// copy beside the program can: every save of the run lands beside the
// program, and the next start reads it there, although the user's copy was
// written later. As the user nobody, since permission bits do not stop root.
TEST_F(ReadOnlyTest, AnUnusableUserCopyDoesNotBlockTheSaves) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming the user nobody needs root";
    }
    ASSERT_NE(nobody, nullptr) << "no user nobody";
    for (const mode_t mode : {0000, 0444}) {
        faults::Scratch s;
        s.Aim(h);
        ::chmod(s.root.c_str(), 0755);
        WriteFile(s.scores(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
        WriteFile(s.userScores(), "Old:50\r\n");
        // The user's copy was the one in use: it was written last.
        std::filesystem::last_write_time(
            s.scores(),
            std::filesystem::last_write_time(s.userScores()) - std::chrono::seconds(10));
        for (const std::string& path : {s.app(), s.data(), s.scores(), s.userScores()}) {
            ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
        }
        ::chmod(s.userScores().c_str(), mode);
        // The table beside the program with the two entries of the run; the
        // user's copy, when it can be read, adds nothing that makes the five.
        const faults::Table run = {
            {"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}};
        EXPECT_EXIT(
            {
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                    ::setuid(nobody->pw_uid) != 0) {
                    std::_Exit(2);
                }
                Checks check;
                game::ResetModule();
                store::LoadHighScores();
                EndGameWith(h, 450, "Zoe");
                EndGameWith(h, 250, "Xuan");
                game::ResetModule();  // the next start
                store::LoadHighScores();
                check.Equal(faults::CurrentTable(), run, "table at the next start");
                for (const std::string& failure : check.failed) {
                    std::fprintf(stderr, "%s\n", failure.c_str());
                }
                std::_Exit(check.failed.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "user copy with mode " << std::oct << mode;
    }
}

}  // namespace
