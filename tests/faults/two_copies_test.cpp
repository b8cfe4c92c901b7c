// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Two copies of the table that one player cannot use alike: root's copy
// beside a program only root may write, beside the player's own copy; or a
// player's copy that can be written but not read. The player sees and keeps
// the entries of both copies, and a copy that cannot be read is never
// written over. The player is the user nobody when the tests run as root,
// since permission bits do not stop root.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fault_support.h"
#include "scratch_game_test.h"

namespace {

struct Case {
    const char* name;
    bool appWritable;    // the program directory and its copy, for the player
    const char* app;     // the copy beside the program, written last
    const char* user;    // the player's copy
    mode_t userMode;     // of the player's copy
    faults::Table run;   // the table after two games
    faults::Table next;  // the table at the next start
    bool userKept;       // the player's copy is left as it was
};

const Case kCases[] = {
    {"root's copy beside the program, the player's own copy",
     false,
     "Root:500\r\nRoot:200\r\n",
     "Mine:300\r\nMine:100\r\n",
     0644,
     {{"Root", 500}, {"Zoe", 450}, {"Mine", 300}, {"Xuan", 250}, {"Root", 200}},
     {{"Root", 500}, {"Zoe", 450}, {"Mine", 300}, {"Xuan", 250}, {"Root", 200}},
     false},
    {"a copy the player may write but not read, the program's copy writable",
     true,
     "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n",
     "Old:50\r\n",
     0200,
     {{"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}},
     {{"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}},
     true},
    // Nowhere to save: the run's entries live in memory, and the start after
    // it has the program's copy alone.
    {"a copy the player may write but not read, the program's copy not writable",
     false,
     "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n",
     "Old:50\r\n",
     0200,
     {{"Ana", 500}, {"Zoe", 450}, {"Bea", 400}, {"Cris", 300}, {"Xuan", 250}},
     {{"Ana", 500}, {"Bea", 400}, {"Cris", 300}, {"Dani", 200}, {"Eva", 100}},
     true},
};

// Runs a run of the game as the player in a child process: the start, then
// the games, if any; the table must then be want.
void PlayAs(host::ScriptedHost& h, uid_t uid, gid_t gid, bool games, const faults::Table& want,
            const std::string& what) {
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
                std::_Exit(2);
            }
            game::ResetModule();
            store::LoadHighScores();
            if (games) {
                EndGameWith(h, 450, "Zoe");
                EndGameWith(h, 250, "Xuan");
                store::LoadHighScores();
            }
            const faults::Table table = faults::CurrentTable();
            if (table != want) {
                std::fprintf(stderr, "table: %s\n", ::testing::PrintToString(table).c_str());
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << what;
}

class TwoCopiesTest : public faults::ScratchGameTest {};

TEST_F(TwoCopiesTest, ThePlayerKeepsTheEntriesOfBothCopies) {
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(::geteuid() != 0 || nobody != nullptr) << "no user nobody to play as";
    const uid_t uid = ::geteuid() == 0 ? nobody->pw_uid : ::geteuid();
    const gid_t gid = ::geteuid() == 0 ? nobody->pw_gid : ::getegid();
    for (const Case& c : kCases) {
        faults::Scratch dirs;
        h.appPath = dirs.app();
        h.userDataDir = dirs.data();
        ::chmod(dirs.root.c_str(), 0755);
        WriteFile(dirs.userScores(), c.user);
        WriteFile(dirs.scores(), c.app);
        std::filesystem::last_write_time(
            dirs.scores(),
            std::filesystem::last_write_time(dirs.userScores()) + std::chrono::seconds(10));
        for (const std::string& path : {dirs.data(), dirs.userScores()}) {
            ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
        }
        if (c.appWritable) {
            for (const std::string& path : {dirs.app(), dirs.scores()}) {
                ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
            }
        } else {
            ::chmod(dirs.app().c_str(), 0555);  // and root's, when the tests run as root
        }
        ::chmod(dirs.userScores().c_str(), c.userMode);

        PlayAs(h, uid, gid, true, c.run, std::string(c.name) + ": the run");
        PlayAs(h, uid, gid, false, c.next, std::string(c.name) + ": the next start");
        if (c.userKept) {
            EXPECT_EQ(ReadFile(dirs.userScores()), c.user) << c.name;
        }
    }
}

}  // namespace
