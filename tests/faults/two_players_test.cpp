// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Two copies of the game at once, on one table: both end games at the same
// moment, both keep their name boxes open together, both save. No entry
// that belongs in the table is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "fault_support.h"
#include "host/file_lock.h"
#include "scratch_game_test.h"

namespace {

constexpr int kRounds = 40;

// Scores that differ for every round and player, in no order: 7 and 40 share
// no factor, so 7 r mod 40 runs through 0..39.
double ScoreOf(int round, int player) {
    return 10 * (1 + (7 * round) % kRounds) + player;
}
std::string NameOf(int round, int player) {
    return "P" + std::to_string(player) + "-" + std::to_string(round);
}

// Waits until the other player has come as far: a byte to the other, a byte
// from the other.
void Meet(int toOther, int fromOther) {
    char c = 0;
    if (::write(toOther, &c, 1) != 1 || ::read(fromOther, &c, 1) != 1) {
        std::_Exit(3);
    }
}

// One copy of the game, in a child process: ends kRounds games on the table
// in dirs, meeting the other copy at each game end and again while its name
// box is open (or, when the score makes no entry, once the game end is done).
[[noreturn]] void Play(const faults::Scratch& dirs, int player, int toOther, int fromOther) {
    ::alarm(120);  // a player that waits for ever fails the test instead of stopping it
    host::ScriptedHost h;
    h.appPath = dirs.app();
    h.configDir = dirs.config();
    h.userDataDir = dirs.data();
    host::Set(&h);
    game::ResetModule();
    for (int round = 0; round < kRounds; ++round) {
        bool asked = false;
        h.onInputBox = [&](const std::string&, const std::string&) {
            asked = true;
            Meet(toOther, fromOther);
            return NameOf(round, player);
        };
        Meet(toOther, fromOther);
        game::Game.Score = ScoreOf(round, player);
        store::CheckHighScore();
        if (!asked) {
            Meet(toOther, fromOther);
        }
        h.ClearLog();
    }
    std::_Exit(0);
}

class TwoPlayersTest : public faults::ScratchGameTest {};

TEST_F(TwoPlayersTest, NoEntryIsLostWhenTwoCopiesSaveAtOnce) {
    for (const bool readOnlyApp : {false, true}) {
        faults::Scratch dirs;
        if (readOnlyApp) {
            // A file in the place of the program directory: the table lives
            // in the user's data directory.
            std::filesystem::remove_all(dirs.app());
            faults::WriteBytes(dirs.app(), "not a directory");
        }
        int aToB[2], bToA[2];
        ASSERT_EQ(::pipe(aToB), 0);
        ASSERT_EQ(::pipe(bToA), 0);
        pid_t players[2];
        for (int player = 0; player < 2; ++player) {
            players[player] = ::fork();
            ASSERT_GE(players[player], 0);
            if (players[player] == 0) {
                Play(dirs, player, player == 0 ? aToB[1] : bToA[1],
                     player == 0 ? bToA[0] : aToB[0]);
            }
        }
        for (const int fd : {aToB[0], aToB[1], bToA[0], bToA[1]}) {
            ::close(fd);
        }
        for (const pid_t pid : players) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        h.appPath = dirs.app();
        h.configDir = dirs.config();
        h.userDataDir = dirs.data();
        game::ResetModule();
        store::LoadHighScores();
        const faults::Table table = faults::CurrentTable();
        EXPECT_EQ(faults::Exists(dirs.userScores()), readOnlyApp);
        // Every entry that scores above the last of the final table is in it.
        for (int round = 0; round < kRounds; ++round) {
            for (int player = 0; player < 2; ++player) {
                const faults::Entry entry{NameOf(round, player), ScoreOf(round, player)};
                if (entry.score > table.back().score) {
                    EXPECT_NE(std::find(table.begin(), table.end(), entry), table.end())
                        << entry.name << " " << entry.score << " lost, app read-only "
                        << readOnlyApp;
                }
            }
        }
    }
}

// Another process holds the lock and never lets go: the save waits a short
// while, then goes ahead.
TEST_F(TwoPlayersTest, ALockThatIsNeverFreedDoesNotStopTheSave) {
    store::LoadHighScores();
    const host::FileLock other(s.app(), 0);
    ASSERT_TRUE(other.Held());
    faults::EndGameWith(h, 70, "Ana");
    EXPECT_EQ(faults::ReadBytes(s.scores()).substr(0, 9), "Ana:70\r\nN");
}

}  // namespace
