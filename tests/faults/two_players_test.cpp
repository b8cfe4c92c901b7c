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
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "fault_support.h"
#include "host/file_lock.h"
#include "host/text_file.h"
#include "scratch_game_test.h"
#include "ui/frm_pulzan.h"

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

// A scripted host whose waits also take real time, as the game's do: while
// one copy waits for the lock, the other copy's save goes on.
class RealTimeHost : public host::ScriptedHost {
  public:
    void WaitForEvents(double maxSeconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(maxSeconds, 0.1)));
        ScriptedHost::WaitForEvents(maxSeconds);
    }
};

// One copy of the game, in a child process: ends kRounds games on the table
// in dirs, meeting the other copy at each game end and again while its name
// box is open (or, when the score makes no entry, once the game end is done).
[[noreturn]] void Play(const faults::Scratch& dirs, int player, int toOther, int fromOther) {
    ::alarm(120);  // a player that waits for ever fails the test instead of stopping it
    RealTimeHost h;
    dirs.Aim(h);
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
            WriteFile(dirs.app(), "not a directory");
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

        dirs.Aim(h);
        game::ResetModule();
        store::LoadHighScores();
        const faults::Table table = faults::CurrentTable();
        EXPECT_EQ(Exists(dirs.userScores()), readOnlyApp);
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
    host::FileLock other(s.app());
    ASSERT_TRUE(other.TryLock());
    EndGameWith(h, 70, "Ana");
    EXPECT_EQ(ReadFile(s.scores()).substr(0, 9), "Ana:70\r\nN");
}

// Another copy's save holds the lock for seconds (a busy disk, a stopped
// process) and lands its table while it holds it. The waiting save lets the
// window's events run meanwhile, and once it has the lock, or has waited
// long enough, it reads the table as it then stands: both entries stay.
TEST_F(TwoPlayersTest, ASlowSaveOfAnotherCopyLosesNoEntry) {
    const struct {
        double writes, letsGo;  // seconds after the game's end
    } cases[] = {{10, 10}, {5, 100}};
    for (const auto& c : cases) {
        WriteFile(s.scores(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
        game::ResetModule();
        store::LoadHighScores();
        std::optional<host::FileLock> other(std::in_place, s.app());
        ASSERT_TRUE(other->TryLock());
        h.At(h.now + c.writes, [this] {
            EXPECT_TRUE(host::ReplaceFile(
                s.scores(), "Ana:500\r\nSlow:450\r\nBea:400\r\nCris:300\r\nDani:200\r\n"));
        });
        h.At(h.now + c.letsGo, [&other] { other.reset(); });
        EndGameWith(h, 350, "Fast");
        h.Advance(c.letsGo);  // whatever the other copy has still to do
        h.DoEvents();
        game::ResetModule();
        store::LoadHighScores();
        EXPECT_EQ(faults::CurrentTable(),
                  (faults::Table{
                      {"Ana", 500}, {"Slow", 450}, {"Bea", 400}, {"Fast", 350}, {"Cris", 300}}))
            << "the other save lets go after " << c.letsGo << " s";
    }
}

// Leaving while the save waits for the other copy (the window answers
// meanwhile) ends the program only once the entry typed is written.
TEST_F(TwoPlayersTest, LeavingWhileTheSaveWaitsWritesTheEntryFirst) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the window's close box" : "Colar in the menu");
        WriteFile(s.scores(), "Ana:500\r\nBea:400\r\nCris:300\r\nDani:200\r\nEva:100\r\n");
        game::ResetModule();
        store::LoadHighScores();
        std::optional<host::FileLock> other(std::in_place, s.app());
        ASSERT_TRUE(other->TryLock());
        h.At(h.now + 2, [closeBox] {
            if (closeBox) {
                ui::frmPulzan::Form_Unload();
            } else {
                ui::frmPulzan::Click(host::MenuItem::Exit);
            }
        });
        h.At(h.now + 5, [&other] { other.reset(); });
        EXPECT_THROW(EndGameWith(h, 350, "Fast"), host::ProgramEnded);
        EXPECT_EQ(ReadFile(s.scores()),
                  "Ana:500\r\nBea:400\r\nFast:350\r\nCris:300\r\nDani:200\r\n");
    }
}

}  // namespace
