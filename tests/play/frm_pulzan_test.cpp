// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's handlers: the keys and when they act, the menus that
// pause, the load step and the unload step that ends the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_state.h"
#include "game/options.h"
#include "play_support.h"
#include "ui/frm_pulzan.h"

namespace {

using namespace play_test;
using game::Game;
using host::MenuItem;

// What a key can change, and whether a move procedure ran (each one ends
// with a redraw, even when it changes nothing).
struct Look {
    // The defaults are the piece that Falling sets up: a T at column 5, row 2, in state 1.
    int x = 5, y = 2, state = 1;
    bool dropping = false;
    int dropStart = 0;
    bool paused = false;
    // Each move procedure ends with a redraw, which logs one board copy, so draws of 1 after a key
    // means that exactly one move procedure ran.
    std::size_t draws = 0;
    std::vector<std::string> rows;

    // The defaulted == compares every field, rows included, so a test that ignores the board must
    // clear rows on both sides.
    bool operator==(const Look&) const = default;
};

// This lets gtest print a failing Look. The rows are left out because a diff of the other fields
// is enough to find the cause.
std::ostream& operator<<(std::ostream& out, const Look& l) {
    return out << "x=" << l.x << " y=" << l.y << " state=" << l.state << " dropping=" << l.dropping
               << " dropStart=" << l.dropStart << " paused=" << l.paused << " draws=" << l.draws;
}

class KeyTest : public PlayTest {
  protected:
    // A T piece just spawned in a running game.
    void Falling(int running = -1, bool newPieceDue = false, bool paused = false) {
        // Each case starts from a reset module and an empty log. The board and buffer handles are
        // the scripted host's fixed ones, so redraws log known numbers. A running value of -1 is
        // the usual running game, and the gate cases show that any non-zero value also counts as
        // running.
        game::ResetModule();
        h.ClearLog();
        Game.BoardDC = host::ScriptedHost::kBoardDC;
        Game.BufferDC = host::ScriptedHost::kBufferDC;
        Game.GameRunning = static_cast<std::int16_t>(running);
        Game.CurPiece = 6;
        Game.PieceX = 5;
        Game.PieceY = 2;
        Game.PieceState = 1;
        // These four cells of kind 6 are the T in state 1 around (5,2): one square above the
        // centre and three in a row.
        Game.Board[5][1] = Game.Board[4][2] = Game.Board[5][2] = Game.Board[6][2] = 6;
        // PrevGame gets the same state, so it holds nothing left over from an earlier test.
        game::PrevGame = Game;
        game::NewPieceDue = newPieceDue;
        game::Paused = paused;
    }

    Look Now() const {
        Look l;
        l.x = Game.PieceX;
        l.y = Game.PieceY;
        l.state = Game.PieceState;
        l.dropping = game::Dropping;
        l.dropStart = game::DropStartRow;
        l.paused = game::Paused;
        l.draws = static_cast<int>(h.BoardCopies().size());
        l.rows = Rows();
        return l;
    }
};

TEST_F(KeyTest, KeysActOnAFallingPiece) {
    struct Case {
        int key;
        void (*expect)(Look&);
    };
    // Each lambda turns the starting Look into the expected one. Left and right move x by one, and
    // Up and Clear both turn state 1 into 2, each with one redraw. Down only starts the drop,
    // recording the current row 2 and drawing nothing. P only pauses. A, space and Enter change
    // nothing.
    const Case cases[] = {
        {host::kKeyLeft, [](Look& l) { l.x = 4, l.draws = 1; }},
        {host::kKeyRight, [](Look& l) { l.x = 6, l.draws = 1; }},
        {host::kKeyUp, [](Look& l) { l.state = 2, l.draws = 1; }},
        {host::kKeyClear, [](Look& l) { l.state = 2, l.draws = 1; }},
        {host::kKeyDown, [](Look& l) { l.dropping = true, l.dropStart = 2; }},
        {host::kKeyP, [](Look& l) { l.paused = true; }},
        {65, [](Look&) {}},  // A
        {32, [](Look&) {}},  // space
        {13, [](Look&) {}},  // Enter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        // Falling is called afresh for each key, so effects never add up across cases.
        Falling();
        Look want = Now();
        c.expect(want);
        ui::frmPulzan::Form_KeyDown(c.key);
        Look got = Now();
        got.rows.clear();
        want.rows.clear();  // the moves themselves are tested with the rules
        EXPECT_EQ(got, want);
    }
}

TEST_F(KeyTest, SecondDownPressKeepsTheRowOfTheFirst) {
    Falling();
    ui::frmPulzan::Form_KeyDown(host::kKeyDown);
    // Moving the piece down between the presses shows that the second press does not overwrite the
    // recorded start row.
    Game.PieceY = 9;  // the piece has fallen meanwhile
    ui::frmPulzan::Form_KeyDown(host::kKeyDown);
    EXPECT_EQ(game::DropStartRow, 2);
    EXPECT_TRUE(game::Dropping);
}

// Between games, between a landing and the next spawn, and while paused, no
// key moves anything; P alone resumes a paused running game.
TEST_F(KeyTest, KeysAreIgnoredUnlessAPieceFallsInARunningUnpausedGame) {
    struct Gate {
        const char* name;
        int running;
        bool newPieceDue, paused;
    };
    const Gate gates[] = {
        {"between games", 0, false, false},
        {"between games, left paused", 0, false, true},
        {"landed, awaiting the spawn", -1, true, false},
        {"paused", -1, false, true},
        {"paused, awaiting the spawn", -1, true, true},
        {"paused, running counts as any non-zero", 1, false, true},
    };
    for (const Gate& g : gates) {
        for (int key : {host::kKeyLeft, host::kKeyRight, host::kKeyUp, host::kKeyClear,
                        host::kKeyDown, host::kKeyP, 65}) {
            SCOPED_TRACE(std::string(g.name) + ", key " + std::to_string(key));
            Falling(g.running, g.newPieceDue, g.paused);
            Look want = Now();
            // P on a paused game that is running is the one key in this table that changes
            // anything. Between games a left-over pause stays, even for P.
            if (key == host::kKeyP && g.running != 0 && g.paused) {
                want.paused = false;
            }
            ui::frmPulzan::Form_KeyDown(key);
            EXPECT_EQ(Now(), want);
        }
    }
}

TEST_F(KeyTest, PauseMenuTogglesAndPResumesWhateverPaused) {
    Falling();
    ui::frmPulzan::Click(MenuItem::Pause);
    EXPECT_TRUE(game::Paused);
    ui::frmPulzan::Click(MenuItem::Pause);
    EXPECT_FALSE(game::Paused);

    // The menu pauses even between a landing and the spawn, where P does not.
    Falling(-1, true);
    ui::frmPulzan::Form_KeyDown(host::kKeyP);
    EXPECT_FALSE(game::Paused);
    ui::frmPulzan::Click(MenuItem::Pause);
    EXPECT_TRUE(game::Paused);
    ui::frmPulzan::Form_KeyDown(host::kKeyP);
    EXPECT_FALSE(game::Paused);
}

TEST_F(KeyTest, RestoringTheWindowPausesARunningGame) {
    struct Case {
        int windowState, running;
        bool paused;
    };
    // Only a return to the normal window state during a game pauses it. Minimised, maximised, or
    // any state between games leaves Paused false.
    for (const Case& c : {Case{host::kNormal, -1, true}, Case{host::kMinimised, -1, false},
                          Case{host::kMaximised, -1, false}, Case{host::kNormal, 0, false}}) {
        SCOPED_TRACE("state " + std::to_string(c.windowState) + " running " +
                     std::to_string(c.running));
        Falling(c.running);
        h.windowState = c.windowState;
        ui::frmPulzan::Form_Resize();
        EXPECT_EQ(game::Paused, c.paused);
    }
}

TEST_F(KeyTest, AboutAndInstructionsPauseARunningGameBeforeTheyShow) {
    struct Case {
        MenuItem item;
        const char* shown;
        int running;
    };
    for (const Case& c : {Case{MenuItem::About, "Show About modal", -1},
                          Case{MenuItem::Instruct, "Show Instruct modal", -1},
                          Case{MenuItem::About, "Show About modal", 0},
                          Case{MenuItem::Instruct, "Show Instruct modal", 0}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.running ? " in a game" : " between games"));
        Falling(c.running);
        bool pausedWhileShown = false;
        // The hook runs while the dialog is up, so it records whether the pause was set before the
        // Show call.
        h.onModal = [&](host::Form) { pausedWhileShown = game::Paused; };
        ui::frmPulzan::Click(c.item);
        EXPECT_EQ(h.Calls("Show"), std::vector<std::string>{c.shown});
        EXPECT_EQ(pausedWhileShown, c.running != 0);
        EXPECT_EQ(game::Paused, c.running != 0) << "stays paused after the dialog";
    }
}

TEST_F(KeyTest, HighScoresMenuShowsTheTableAndActivationRepaintsTheBoard) {
    // Slot 1 of the high-score arrays is copied into the table's labels, the score as decimal
    // text.
    game::HighNames[1] = "Xuan";
    game::HighScores[1] = 1234;
    ui::frmPulzan::Click(MenuItem::HighScore);
    EXPECT_EQ(h.labels[std::pair(host::Label::HighName, 1)], "Xuan");
    EXPECT_EQ(h.labels[std::pair(host::Label::HighScore, 1)], "1234");
    EXPECT_EQ(h.Calls("Show"), std::vector<std::string>{"Show HighScore modal"});

    h.ClearLog();
    ui::frmPulzan::Form_Activate();  // before the first game the handles are 0
    EXPECT_EQ(h.Calls("BitBlt"), (std::vector<std::string>{"BitBlt 0 0 0 160 288 0 1 1"}));
    Falling();
    ui::frmPulzan::Form_Activate();
    // After Falling sets the handles, the same whole-board copy names those handles in place of
    // the zeros.
    EXPECT_EQ(h.Calls("BitBlt"), (std::vector<std::string>{"BitBlt 20 0 0 160 288 21 1 1"}));
}

TEST_F(PlayTest, LoadStepClearsThePreviewTouchesNoCellAndReadsTheScores) {
    for (bool sounds : {false, true}) {
        SCOPED_TRACE(sounds ? "sounds on" : "sounds off");
        game::ResetModule();
        h.ClearLog();
        // With no scores file, Form_Load must create one holding the default table.
        std::filesystem::remove(Scores());
        game::PlaySounds = sounds;

        ui::frmPulzan::Form_Load();

        // The preview is cleared to 0 first, and the fall step's sound comes only with sounds on.
        std::vector<std::string> want = {"Next 0"};
        if (sounds) {  // the fall step's sound, with nothing to move
            want.push_back("Wave " + AppFile("Sound3.wav"));
        }
        for (int i = 0; i < 3; ++i) {  // the moves and the turn draw with handles 0
            want.push_back("BitBlt 0 0 0 160 288 0 1 1");
        }
        std::vector<std::string> seen;
        for (const auto& e : h.log) {
            seen.push_back(e.text);
        }
        EXPECT_EQ(seen, want);
        // The load step leaves the piece fields at kind 5, column 5, row 5, state 0, and every row
        // stays empty, so the moves it runs write no cell.
        EXPECT_EQ(std::vector<int>({Game.CurPiece, Game.PieceX, Game.PieceY, Game.PieceState}),
                  std::vector<int>({5, 5, 5, 0}));
        EXPECT_EQ(Rows(), std::vector<std::string>(18, ".........."));
        EXPECT_FALSE(game::NewPieceDue);
        // The expected file is five default entries, each ending in CR LF.
        EXPECT_EQ(ReadFile(Scores()), [] {
            std::string s;
            for (int i = 0; i < 5; ++i) {
                s += "Naide:0\r\n";
            }
            return s;
        }());
        EXPECT_EQ(game::HighNames[1], "Naide");
    }
}

// Closing the window ends the program at once, also from inside a game: no
// game-over message, no score entry; the music is closed when sounds are on.
TEST_F(PlayTest, UnloadEndsTheProgramAtOnce) {
    struct Case {
        bool inGame, sounds;
    };
    // Three of the four combinations are run: the game case with sounds on and off, and the
    // between-games case with sounds on.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.inGame ? "in a game" : "between games") +
                     (c.sounds ? ", sounds on" : ", sounds off"));
        game::ResetModule();
        h.ClearLog();
        game::PlaySounds = c.sounds;
        std::size_t loggedBeforePending = 0;
        bool pendingRan = false;
        if (c.inGame) {
            // The game is started by mnuNewGame_Click, and the Exit menu one second later ends the
            // program by throwing ProgramEnded from inside the game. GameRunning is still -1, so
            // no end-of-game step ran.
            Menu(h.now + 1.0, MenuItem::Exit);
            // Already pending when the window closes: it still runs first.
            At(h.now + 1.0, [&] {
                pendingRan = true;
                loggedBeforePending = h.log.size();
            });
            EXPECT_THROW(ui::frmPulzan::mnuNewGame_Click(), host::ProgramEnded);
            EXPECT_EQ(Game.GameRunning, -1);
        } else {
            // Between games, the callback is due now and Form_Unload is called directly.
            At(h.now, [&] {
                pendingRan = true;
                loggedBeforePending = h.log.size();
            });
            EXPECT_THROW(ui::frmPulzan::Form_Unload(), host::ProgramEnded);
        }

        ASSERT_FALSE(h.log.empty());
        EXPECT_EQ(h.log.back().text, "End");
        EXPECT_TRUE(pendingRan);
        // The callback's log size is at most the index of End, so the callback ran before the
        // program logged End.
        EXPECT_LE(loggedBeforePending, h.log.size() - 1) << "it ran before the end";
        EXPECT_TRUE(h.Calls("MsgBox").empty());
        EXPECT_TRUE(h.Calls("InputBox").empty());
        std::vector<std::string> closes;
        for (const std::string& m : h.MusicCommands()) {
            if (m.rfind("close ", 0) == 0) {
                closes.push_back(m);
            }
        }
        EXPECT_EQ(closes, c.sounds ? std::vector<std::string>{"close " + Tune()}
                                   : std::vector<std::string>{});
        if (c.sounds) {
            // With sounds on, closing the tune is the entry just before End.
            EXPECT_EQ(h.log[h.log.size() - 2].text, "Mci close " + Tune());
        }
    }
}

}  // namespace
