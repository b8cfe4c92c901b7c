// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The set-up of a game: handles, counters, level and speed from the options,
// the random fill of the lower rows and the first redraw after a game.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/options.h"
#include "play_support.h"
#include "ui/frm_pulzan.h"

namespace {

using namespace play_test;
using game::Game;
using host::MenuItem;
using TileCopy = host::ScriptedHost::TileCopy;

class NewGameTest : public PlayTest {
  protected:
    // Starts a game and ends it on its first wait; returns the state as
    // PlayGame found it when it first let events run, before the first spawn.
    game::GameState StartAndStop(const std::function<void()>& atStart = {}) {
        game::GameState seen{};
        h.At(h.now, [&] {
            seen = Game;
            if (atStart) {
                atStart();
            }
        });
        Menu(h.now + 0.1, MenuItem::EndGame);
        ui::frmPulzan::mnuNewGame_Click();
        return seen;
    }
};

TEST_F(NewGameTest, StartsFromTheOptionsWithFreshHandlesCountersAndFlags) {
    struct Case {
        double level;
        int wantLevel;  // nearest whole level, halves to even
        const char* label;
    };
    for (const Case& c :
         {Case{0, 0, "0"}, Case{9, 9, "9"}, Case{2.5, 2, "2.5"}, Case{3.5, 4, "3.5"}}) {
        SCOPED_TRACE(c.label);
        game::ResetModule();
        h.ClearLog();
        game::StartingLevel = c.level;
        // Left-overs of an earlier game that the set-up must not keep.
        Game.Lines = 33;
        Game.Score = 999;
        Game.CurPiece = Game.NextPiece = 3;
        Game.PieceX = Game.PieceY = Game.PieceState = 4;
        game::Dropping = game::Paused = true;
        game::DropStartRow = 7;
        double tick = 0;
        bool dropping = true, paused = true;
        int dropStart = -1;

        const game::GameState g = StartAndStop([&] {
            tick = game::TickDelay;
            dropping = game::Dropping;
            paused = game::Paused;
            dropStart = game::DropStartRow;
        });

        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(g.TileDC[k], h.HDC(host::TilePicture(k)));
        }
        EXPECT_EQ(g.BoardDC, host::ScriptedHost::kBoardDC);
        EXPECT_EQ(g.BufferDC, host::ScriptedHost::kBufferDC);
        EXPECT_EQ(g.Level, c.wantLevel);
        EXPECT_EQ(g.GameRunning, -1);
        EXPECT_EQ(std::vector<int>({g.Lines, g.CurPiece, g.NextPiece, g.PieceX, g.PieceY,
                                    g.PieceState, static_cast<int>(g.Score)}),
                  std::vector<int>(7, 0));
        EXPECT_DOUBLE_EQ(tick, 0.5 - 0.0472 * c.level);
        EXPECT_FALSE(dropping);
        EXPECT_FALSE(paused);
        EXPECT_EQ(dropStart, 0);

        std::vector<std::string> want;
        for (int k = 0; k < 8; ++k) {
            const std::string tile = "AutoRedraw Fandol" + std::to_string(k);
            want.push_back(tile + " 1");
            want.push_back(tile + " 0");
        }
        EXPECT_EQ(h.Calls("AutoRedraw"), want);
        const std::vector<std::string> labels = h.Calls("Label");
        ASSERT_GE(labels.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3),
                  (std::vector<std::string>{"Label Score 0|0", "Label Lines 0|0",
                                            std::string("Label Level 0|") + c.label}));
    }
}

// Each cell of rows 10..18 is filled with probability (level + 1) / 30, drawn
// at once, column by column from the left, each column from the top down.
TEST_F(NewGameTest, FillsTheLowerRowsAtRandomCellByCell) {
    struct Case {
        int level;
        int low, high;  // bounds for the cells filled in 20 games of 90 cells
    };
    for (const Case& c : {Case{0, 30, 95}, Case{9, 530, 670}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::ResetModule();
        game::StartingLevel = c.level;
        game::FillLines = true;
        int total = 0;
        for (int game = 0; game < 20; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            // Foresee the fill from the seed the set-up takes from the clock.
            Foresight f(h.now);
            int want[11][19] = {};
            std::vector<TileCopy> tiles;
            for (int col = 1; col <= 10; ++col) {
                for (int row = 10; row <= 18; ++row) {
                    if (static_cast<int>(static_cast<double>(f.Rnd()) * 30) <= c.level) {
                        want[col][row] = f.Kind();
                        tiles.push_back({col, row, want[col][row]});
                    }
                }
            }
            const bool firstGame = game == 0;
            const std::size_t from = h.log.size();
            const double start = h.now;

            const game::GameState g = StartAndStop();

            // The game reseeds after the fill: its pieces do not depend on it.
            Foresight pieces(start);
            EXPECT_EQ(Game.CurPiece, pieces.Kind());
            EXPECT_EQ(Game.NextPiece, pieces.Kind());

            int filled = 0;
            for (int col = 1; col <= 10; ++col) {
                for (int row = 1; row <= 18; ++row) {
                    ASSERT_EQ(g.Board[col][row], want[col][row]) << col << "," << row;
                    filled += g.Board[col][row] != 0;
                }
            }
            total += filled;

            // Before the first preview: one redraw per filled cell, then the
            // final one.
            const std::size_t preview = h.Find("Next", from);
            EXPECT_EQ(h.BoardCopies(from, preview).size(), static_cast<std::size_t>(filled) + 1);
            if (firstGame) {  // nothing else to repaint before the first game
                EXPECT_EQ(h.TileCopies(from, preview), tiles);
            }
            h.Advance(7.3);
        }
        EXPECT_GE(total, c.low);
        EXPECT_LE(total, c.high);
    }
}

TEST_F(NewGameTest, FirstRedrawOfANewGameRepaintsExactlyTheCellsTheLastGameLeft) {
    game::StartingLevel = 9;
    game::FillLines = true;
    StartAndStop();
    const game::GameState last = Game;
    std::vector<TileCopy> want;
    int left = 0;
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 18; ++r) {
            if (last.Board[c][r] != 0) {
                ++left;
                want.push_back({c, r, 0});
            }
        }
    }
    ASSERT_GT(left, 4);

    game::FillLines = false;
    h.Advance(5);
    const std::size_t from = h.log.size();
    bool screenCleared = false;
    StartAndStop([&] {
        screenCleared = true;
        for (int c = 1; c <= 10; ++c) {
            for (int r = 1; r <= 18; ++r) {
                if (last.Board[c][r] != 0 && h.ScreenTile(c, r) != h.HDC(host::TilePicture(0))) {
                    screenCleared = false;
                }
            }
        }
    });

    // The first redraw, which comes before the first preview.
    const std::size_t preview = h.Find("Next", from);
    EXPECT_EQ(h.BoardCopies(from, preview).size(), 1u);
    EXPECT_EQ(h.TileCopies(from, preview), want);
    EXPECT_TRUE(screenCleared);
}

}  // namespace
