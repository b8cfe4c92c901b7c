// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <vector>

#include "game/game_state.h"
#include "rules_support.h"
#include "support/scripted_test.h"
#include "ui/draw_board.h"

namespace {

using namespace game;
using TileCopy = host::ScriptedHost::TileCopy;

// Each test starts with the game's picture handles taken from the scripted host, so a painted cell
// can be matched against the host context of host::TilePicture(kind).
class DrawBoardTest : public ScriptedTest {
  protected:
    DrawBoardTest() { rules_test::UseHostHandles(h); }
};

// The board is indexed [column][row] from 1; the expected order walks column 1 first, then column
// 2 with row 4 before row 5, then column 10, so cells go column by column with rows rising. Cell
// (2, 5) changed to empty and is repainted with tile 0, while (6, 9), equal in Game and PrevGame,
// is skipped.
TEST_F(DrawBoardTest, RepaintsExactlyTheChangedCellsColumnByColumnThenCopies) {
    Game.Board[10][18] = 7;  // the last cell, bottom right
    Game.Board[1][1] = 3;    // the first cell, top left
    Game.Board[2][5] = 0;
    PrevGame.Board[2][5] = 4;  // emptied
    Game.Board[2][4] = 6;
    Game.Board[6][9] = PrevGame.Board[6][9] = 2;  // unchanged
    ui::DrawBoard();
    EXPECT_EQ(h.TileCopies(),
              (std::vector<TileCopy>{{1, 1, 3}, {2, 4, 6}, {2, 5, 0}, {10, 18, 7}}));
    EXPECT_EQ(h.BoardCopies().size(), 1u);
    // Four tile copies plus the one board copy make the five log entries.
    EXPECT_EQ(h.log.size(), 5u) << "nothing but the tiles and the copy";
    EXPECT_EQ(h.BoardCopies(h.log.size() - 1).size(), 1u) << "the copy comes last";
    EXPECT_EQ(h.ScreenTile(1, 1), h.HDC(host::TilePicture(3)));
    EXPECT_EQ(h.ScreenTile(10, 18), h.HDC(host::TilePicture(7)));
    EXPECT_EQ(h.ScreenTile(2, 5), h.HDC(host::TilePicture(0)));
    EXPECT_EQ(h.ScreenTile(6, 9), 0) << "an unchanged cell is never painted";
}

// The retained image starts switched on, so DrawBoard has to switch it off once, and it must do so
// before the buffer reaches the screen.
TEST_F(DrawBoardTest, SwitchesRetainedImageOffBeforeTheCopy) {
    h.SetAutoRedraw(host::Picture::Board, true);
    h.ClearLog();
    Game.Board[3][3] = 1;
    ui::DrawBoard();
    EXPECT_EQ(h.TileCopies(), (std::vector<TileCopy>{{3, 3, 1}}));
    EXPECT_EQ(h.Calls("AutoRedraw"), std::vector<std::string>{"AutoRedraw Board 0"});
    EXPECT_EQ(h.BoardCopies(h.Find("AutoRedraw")).size(), 1u) << "the copy comes after";
    h.ClearLog();
    PrevGame = Game;
    // Game now equals PrevGame, so no cell is painted and only the copy is logged.
    ui::DrawBoard();  // already off: left alone
    EXPECT_EQ(h.BoardCopies().size(), 1u);
    EXPECT_EQ(h.log.size(), 1u) << "nothing but the copy";
}

// A fresh GameState holds zero handles: the tile for cell (4, 4) still goes to x = y = 16 × (4 −
// 1) + 1 = 49, and the whole 10 × 18 board, 160 × 288 pixels, is copied from (1, 1), but both
// copies use handle 0, so neither the buffer nor the screen changes.
TEST_F(DrawBoardTest, BeforeTheFirstGameTheHandlesAreZeroAndNothingShows) {
    Game = GameState{};
    Game.Board[4][4] = 5;
    ui::DrawBoard();
    EXPECT_EQ(h.Calls("BitBlt"), (std::vector<std::string>{"BitBlt 0 49 49 16 16 0 0 0",
                                                           "BitBlt 0 0 0 160 288 0 1 1"}));
    EXPECT_EQ(h.BufferTile(4, 4), 0);
    EXPECT_EQ(h.ScreenTile(4, 4), 0);
}

TEST_F(DrawBoardTest, CopyBufferAloneShowsWhatTheBufferHolds) {
    // x = 16 × 4 + 1 = 65 is column 5 and y = 1 is row 1, which is why ScreenTile(5, 1) is checked
    // below.
    h.BitBlt(h.kBufferDC, 16 * 4 + 1, 1, 16, 16, h.HDC(host::TilePicture(2)), 0, 0);
    h.ClearLog();
    ui::CopyBuffer();
    EXPECT_EQ(h.BoardCopies().size(), 1u);
    EXPECT_EQ(h.log.size(), 1u) << "nothing but the copy";
    EXPECT_EQ(h.ScreenTile(5, 1), h.HDC(host::TilePicture(2)));
}

}  // namespace
