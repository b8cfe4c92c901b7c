// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole run of the program as a player meets it: start-up, the options
// dialog, a game started from the menu and played with keys until a new piece
// no longer fits, the name typed into the high-score table, and the exit. A
// model of the well, kept by the test from the keys it presses, foresees
// every landing, every cleared row, the score and the sounds.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/pieces.h"
#include "play_support.h"
#include "ui/frm_options.h"
#include "ui/frm_pulzan.h"
#include "ui/frm_splash.h"

namespace {

using namespace play_test;
using game::Game;
using host::MenuItem;

struct Square {
    int dx, dy;
};
using Shape = std::array<Square, 4>;

// The squares of each kind in each of its states, as offsets from the pivot:
// the rules' first state of the kind, and each next state the one before it
// turned a quarter clockwise about the pivot, for as many states as the
// rules turn the kind through. A wrong square in a later state of the rules
// then parts the game from this model at the first turn.
const std::vector<Shape>& Shapes(int kind) {
    static const auto all = [] {
        std::array<std::vector<Shape>, 8> shapes;
        for (int k = 1; k <= 7; ++k) {
            const game::Offset* first = game::Shape(k, 1);
            Shape shape;
            for (int i = 0; i < 4; ++i) {
                shape[i] = {first[i].dx, first[i].dy};
            }
            shapes[k].push_back(shape);
            for (int s = game::NextState(k, 1); s > 1; s = game::NextState(k, s)) {
                for (Square& q : shape) {
                    q = {-q.dy, q.dx};
                }
                shapes[k].push_back(shape);
            }
        }
        return shapes;
    }();
    return all[kind];
}

// The landed squares, as the test expects them; the falling piece is not in it.
struct Well {
    int cell[11][19] = {};

    bool Fits(int kind, int state, int x, int y) const {
        for (const Square& s : Shapes(kind)[state - 1]) {
            const int c = x + s.dx, r = y + s.dy;
            if (c < 1 || c > 10 || r < 1 || r > 18 || cell[c][r] != 0) {
                return false;
            }
        }
        return true;
    }
    int LandingRow(int kind, int state, int x, int y) const {
        while (Fits(kind, state, x, y + 1)) {
            ++y;
        }
        return y;
    }
    void Put(int kind, int state, int x, int y) {
        for (const Square& s : Shapes(kind)[state - 1]) {
            cell[x + s.dx][y + s.dy] = kind;
        }
    }
    // Removes the full rows; the rows above move down. Returns their number.
    int Clear() {
        int cleared = 0;
        for (int r = 18; r >= 1; --r) {
            bool full = true;
            for (int c = 1; c <= 10; ++c) {
                full = full && cell[c][r] != 0;
            }
            if (!full) {
                continue;
            }
            ++cleared;
            for (int y = r; y >= 2; --y) {
                for (int c = 1; c <= 10; ++c) {
                    cell[c][y] = cell[c][y - 1];
                }
            }
            for (int c = 1; c <= 10; ++c) {
                cell[c][1] = 0;
            }
            ++r;  // the row that moved into r is looked at again
        }
        return cleared;
    }
    // How good a well is to go on from: few holes, low and even, rows cleared.
    double Merit(int cleared) const {
        int heights = 0, holes = 0, bumps = 0, last = -1;
        for (int c = 1; c <= 10; ++c) {
            int top = 19;
            for (int r = 18; r >= 1; --r) {
                if (cell[c][r] != 0) {
                    top = r;
                }
            }
            const int height = 19 - top;
            for (int r = top; r <= 18; ++r) {
                holes += cell[c][r] == 0;
            }
            heights += height;
            if (last >= 0) {
                bumps += std::abs(height - last);
            }
            last = height;
        }
        return 0.76 * cleared - 0.51 * heights - 0.36 * holes - 0.18 * bumps;
    }
};

std::vector<std::string> RowsOf(const Well& w) {
    game::GameState g{};
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 18; ++r) {
            g.Board[c][r] = static_cast<std::int16_t>(w.cell[c][r]);
        }
    }
    return Rows(g);
}

// What the test expects of the game so far.
struct Expected {
    Well well;
    int lines = 0, level = 0, score = 0;
    std::vector<std::string> sounds;  // wave file names, in order
};

TEST_F(PlayTest, GameFromTheMenuPlayedToTheEndEntersTheNameAndSavesEverything) {
    const std::string ini = Ini();
    WriteFile(ini,
              "[Pulzan32]\r\nStarting Level=2\r\nFill Lines=False\r\nPlay Sounds=True\r\n"
              "Hide Splash=False\r\n");
    WriteFile(Scores(), "Ana:100000\r\nBerto:50000\r\nCarme:3\r\nDolfo:2\r\nEva:1\r\n");

    // Start-up: the splash loads the settings and the forms, and waits for
    // its button.
    h.onLoad = [](host::Form f) {
        if (f == host::Form::Pulzan) {
            ui::frmPulzan::Form_Load();
        }
    };
    ui::frmSplash::Form_Activate();
    ui::frmSplash::cmdOk_Click();

    // The player ticks "Quitar Entamu" in the options and confirms.
    h.onModal = [&](host::Form f) {
        if (f == host::Form::Options) {
            ui::frmOptions::txtStartingLevel_LostFocus();
            h.values["chkSkipIntro"] = host::kChecked;
            ui::frmOptions::cmdOk_Click();
        }
    };
    ui::frmPulzan::Click(MenuItem::Options);

    // The game: each new piece is steered to the best place the test finds
    // and dropped; the first one is left to fall on its own. Once ten rows
    // are cleared (a level up), the pieces are dropped where they enter,
    // until one no longer fits.
    Expected want;
    want.level = 2;
    const std::size_t previews = h.Calls("Next ").size();  // the load step's empty one
    std::size_t spawns = 0;
    bool inSync = true;
    Every(h.now + 0.02, 0.02, [&] {
        if (Game.GameRunning == 0 || game::NewPieceDue ||
            h.Calls("Next ").size() == previews + spawns) {
            return false;
        }
        ++spawns;
        const int kind = Game.CurPiece;
        const int y0 = kind == 1 ? 1 : 2;
        Well seen = want.well;
        seen.Put(kind, 1, 5, y0);
        if (inSync && Rows() != RowsOf(seen)) {
            ADD_FAILURE() << "piece " << spawns << ": the well differs from the expected one";
            EXPECT_EQ(Rows(), RowsOf(seen));
            inSync = false;
        }

        // Choose a state and a column that the piece can reach from its entry.
        int bestTurns = 0, bestX = 5;
        if (want.lines < 10) {
            double best = -1e9;
            const int states = static_cast<int>(Shapes(kind).size());
            int state = 1;
            for (int turns = 0; turns < states; ++turns) {
                if (turns > 0) {
                    state = state % states + 1;
                    if (!want.well.Fits(kind, state, 5, y0)) {
                        break;
                    }
                }
                for (int dir : {-1, 1}) {
                    for (int x = 5; want.well.Fits(kind, state, x, y0); x += dir) {
                        Well after = want.well;
                        after.Put(kind, state, x, after.LandingRow(kind, state, x, y0));
                        const int cleared = after.Clear();
                        const double merit = after.Merit(cleared);
                        if (merit > best) {
                            best = merit;
                            bestTurns = turns;
                            bestX = x;
                        }
                    }
                }
            }
        }
        int wantState = 1;
        for (int t = 0; t < bestTurns; ++t) {
            wantState = wantState % static_cast<int>(Shapes(kind).size()) + 1;
        }
        for (int t = 0; t < bestTurns; ++t) {
            ui::frmPulzan::Form_KeyDown(t % 2 ? host::kKeyUp : host::kKeyClear);
        }
        for (int guard = 0; guard < 10 && Game.PieceX != bestX; ++guard) {
            ui::frmPulzan::Form_KeyDown(Game.PieceX > bestX ? host::kKeyLeft : host::kKeyRight);
        }
        EXPECT_EQ(Game.PieceState, wantState);
        EXPECT_EQ(Game.PieceX, bestX);

        // Foresee the landing from where the keys have put the piece.
        const int state = Game.PieceState, x = Game.PieceX;
        const int landing = want.well.LandingRow(kind, state, x, y0);
        if (spawns == 1) {
            for (int y = y0; y < landing; ++y) {
                want.sounds.push_back("Sound3.wav");
            }
        } else {
            ui::frmPulzan::Form_KeyDown(host::kKeyDown);
            want.score += landing - y0;
        }
        want.sounds.push_back("Sound2.wav");
        want.well.Put(kind, state, x, landing);
        const int cleared = want.well.Clear();
        if (cleared > 0) {
            want.sounds.push_back("Sound" + std::to_string(3 + cleared) + ".wav");
        }
        if (want.lines / 10 < (want.lines + cleared) / 10) {
            want.sounds.push_back("Sound1.wav");
            ++want.level;
        }
        want.lines += cleared;
        const int points[] = {0, 50, 150, 500, 1000};
        want.score += (want.level + 1) * points[cleared];
        return false;
    });

    std::string message, prompt, promptTitle;
    h.onMsgBox = [&](const std::string& text, const std::string& title) {
        message = text + "|" + title;
    };
    h.onInputBox = [&](const std::string& p, const std::string& title) {
        prompt = p;
        promptTitle = title;
        return std::string("Xuan");
    };
    ui::frmPulzan::Click(MenuItem::NewGame);

    // The game.
    EXPECT_TRUE(inSync);
    EXPECT_GE(want.lines, 10) << "the steered pieces clear rows and reach the next level";
    EXPECT_EQ(want.level, 3);
    EXPECT_GT(spawns, 10u);
    EXPECT_EQ(Game.Lines, want.lines);
    EXPECT_EQ(Game.Level, want.level);
    EXPECT_EQ(Game.Score, want.score);
    EXPECT_EQ(h.labels[std::pair(host::Label::Score, 0)], std::to_string(want.score));
    EXPECT_EQ(h.labels[std::pair(host::Label::Lines, 0)], std::to_string(want.lines));
    EXPECT_EQ(h.labels[std::pair(host::Label::Level, 0)], std::to_string(want.level));
    EXPECT_EQ(message, "Xuegu Fináu|Pulzan32");

    // The name, the table shown and the file.
    EXPECT_EQ(prompt, "Norabona!\r\nBona Puntuación!\r\nIntroduza\u00B4l so nome");
    EXPECT_EQ(promptTitle, "Fandol");
    ASSERT_GT(want.score, 3);
    ASSERT_LT(want.score, 50000);
    const std::string score = std::to_string(want.score);
    EXPECT_EQ(h.labels[std::pair(host::Label::HighName, 3)], "Xuan");
    EXPECT_EQ(h.labels[std::pair(host::Label::HighScore, 3)], score);
    EXPECT_EQ(ReadFile(Scores()),
              "Ana:100000\r\nBerto:50000\r\nXuan:" + score + "\r\nCarme:3\r\nDolfo:2\r\n");
    EXPECT_EQ(h.Calls("Menu"),
              (std::vector<std::string>{"Menu NewGame 0", "Menu EndGame 1", "Menu HighScore 0",
                                        "Menu Pause 1", "Menu NewGame 1", "Menu EndGame 0",
                                        "Menu HighScore 1", "Menu Pause 0"}));

    // Leaving the program closes the music once more.
    EXPECT_THROW(ui::frmPulzan::Click(MenuItem::Exit), host::ProgramEnded);

    // Every sound and music command of the run, in order.
    std::vector<std::string> sounds = {"Wave " + AppFile("Sound3.wav"),
                                       "Wave " + AppFile("Sound4.wav"), "Mci open " + Tune(),
                                       "Mci play " + Tune()};
    for (const std::string& name : want.sounds) {
        sounds.push_back("Wave " + AppFile(name));
    }
    sounds.push_back("Mci close " + Tune());
    sounds.push_back("Mci close " + Tune());
    std::vector<std::string> heard;
    for (const auto& e : h.log) {
        if (e.text.rfind("Wave ", 0) == 0 || e.text.rfind("Mci ", 0) == 0) {
            heard.push_back(e.text);
        }
    }
    EXPECT_EQ(heard, sounds);

    EXPECT_EQ(ReadFile(ini),
              "[Pulzan32]\r\nStarting Level=2\r\nFill Lines=False\r\nPlay Sounds=True\r\n"
              "Hide Splash=True\r\n");
}

}  // namespace
