// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a private X display, played through xdotool and
// checked on screenshots: the splash, a game with moves and the pause, the
// end of a game with a name for the high-score table, and closing the window
// in the middle of a game.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "ui/qt/twips.h"
#include "well.h"
#include "window_support.h"

namespace {

using namespace wintest;

class WindowGame : public GameTest {
  protected:
    QPoint Board(const QImage& shot) { return BoardOrigin(ClientOrigin(shot, Geometry(main_))); }
    // Starts straight into the main window, sounds off, focuses it and
    // starts a game with F2; false when the main window never showed.
    bool StartAGame() {
        StartGame(wintest::kHideSplash);
        main_ = WaitWindow("^Pulzan32$");
        if (main_.empty()) {
            return false;
        }
        Focus(main_);
        Key("F2");
        return true;
    }
    void EndsAtOnceWithStatusZero(const std::function<void()>& end);
    std::string main_;
};

TEST_F(WindowGame, FirstStartGameMovesPauseEndAndHighScore) {
    StartGame();
    // First start: the splash waits for its button, the main window is hidden.
    const std::string splash = WaitWindow("^Pulzan32 - Carga finada$");
    ASSERT_FALSE(splash.empty()) << "the splash never finished loading";
    wintest::Pause(300);
    EXPECT_TRUE(Windows("^Pulzan32$").empty());
    const QRect s = Geometry(splash);
    X({"mousemove", std::to_string(s.x() + ui::qt::Px((4035 - 1095) / 2.0) + 36),
       std::to_string(s.y() + ui::qt::Px(1560) + 10)});
    X({"click", "1"});
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty()) << "Aceutar did not bring up the main window";
    EXPECT_TRUE(Windows("^Pulzan32 - Carga finada$").empty());
    // The start-up loaded no image-format plugin: the game reads no picture
    // file, and loading the plugins costs start-up time and memory.
    const std::string maps = ReadFile("/proc/" + std::to_string(game_.pid) + "/maps");
    EXPECT_EQ(maps.find("/imageformats/"), std::string::npos);
    // Repaints go through the X connection, not through memory shared with
    // the server, whose answer to every repaint would wake the game.
    EXPECT_EQ(maps.find("memfd:xorg"), std::string::npos);
    EXPECT_EQ(maps.find("SYSV"), std::string::npos);
    Focus(main_);

    // F2: a piece enters rows 1 and 2 of the well (and may have fallen a row
    // by the time a busy machine takes the screenshot).
    Key("F2");
    std::map<Cell, int> piece;
    QPoint board;
    ASSERT_TRUE(wintest::Poll([&] {
        const QImage shot = Screenshot();
        board = Board(shot);
        piece = Occupied(shot, board);
        return !piece.empty();
    })) << "no piece showed after F2";
    ASSERT_EQ(piece.size(), 4u);
    const int kind = piece.begin()->second;
    for (const auto& [cell, k] : piece) {
        EXPECT_EQ(k, kind);
    }
    EXPECT_GE(RowsBelowSpawn(piece), 0) << "kind " << kind;

    // P pauses; the caption says so.
    Key("p");
    ASSERT_TRUE(wintest::Poll([&] { return Title(main_) == "Pulzan32 - Pausao"; }));

    // Resume, Left, pause again: the piece stands 16 pixels further left (and
    // at most one row lower, had a fall step come between).
    QImage before = Screenshot();
    const std::map<Cell, int> at = Occupied(before, board);
    Key("p Left p");
    QImage after;
    ASSERT_TRUE(wintest::Poll([&] {
        after = Screenshot();
        return Occupied(after, board) != at && Title(main_) == "Pulzan32 - Pausao";
    }));
    const std::map<Cell, int> moved = Occupied(after, board);
    bool shifted = false;
    for (int dy : {0, 1}) {
        std::set<Cell> want;
        for (const auto& [cell, k] : at) {
            want.insert({cell.first - 1, cell.second + dy});
        }
        if (Keys(moved) == want) {
            shifted = true;
            for (const auto& [cell, k] : at) {
                const QRect from(board.x() + 16 * (cell.first - 1),
                                 board.y() + 16 * (cell.second - 1), 16, 16);
                EXPECT_EQ(after.copy(from.translated(-16, 16 * dy)), before.copy(from));
            }
        }
    }
    EXPECT_TRUE(shifted) << "the piece did not move one column left";

    // Paused, the game sleeps rather than spins. A quarter of one core lies
    // far above what the sleeping game takes and below what a busy loop gets,
    // a whole core or its share of a crowded machine. How little the game
    // takes is measured by tools/perf/measure.sh, not by a test.
    const double cpu0 = wintest::CpuSeconds(game_.pid);
    const auto t0 = std::chrono::steady_clock::now();
    wintest::Pause(3000);
    const double cpu = wintest::CpuSeconds(game_.pid) - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(cpu / wall, 0.25) << "the paused game spins: " << cpu << " s of CPU in " << wall
                                << " s";
    EXPECT_EQ(Title(main_), "Pulzan32 - Pausao");

    // P resumes.
    Key("p");
    ASSERT_TRUE(wintest::Poll([&] { return Title(main_) == "Pulzan32"; }));

    // End Game from the menu: the game-over message, then the name box.
    Key("alt+a");
    wintest::Pause(300);
    Key("f");
    const std::string message = WaitWindow("^Pulzan32$", main_);
    ASSERT_FALSE(message.empty()) << "no game-over message";
    const QRect m = Geometry(message);
    EXPECT_LT(m.width(), 400);  // a message box, not another main window
    Focus(message);
    Key("Return");
    const std::string nameBox = WaitWindow("^Fandol$");
    ASSERT_FALSE(nameBox.empty()) << "no name box";
    Focus(nameBox);
    X({"type", "--delay", "30", "Xuan Roces"});
    Key("Return");

    // The name reaches the score file and the high-score table.
    const std::string scores = appDir_ + "/scores.lst";
    ASSERT_TRUE(wintest::Poll([&] { return ReadFile(scores).rfind("Xuan Roces:", 0) == 0; }))
        << ReadFile(scores);
    const std::string text = ReadFile(scores);
    EXPECT_EQ(text.substr(text.find("\r\n")), "\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\n");

    const std::string table = WaitWindow("^Puntuaciones M");
    ASSERT_FALSE(table.empty()) << "no high-score table";
    wintest::Pause(300);
    const QRect t = Geometry(table);
    const QImage shot = Screenshot();
    const QFontMetrics metrics(ui::qt::SansFont(8.25));
    auto nameRow = [&](int i) {
        return QRect(t.x() + ui::qt::Px(1320), t.y() + ui::qt::Px(120 + 360 * (i - 1)),
                     ui::qt::Px(2055), ui::qt::Px(255));
    };
    const int xuan = InkWidth(shot, nameRow(1));
    const int naide = InkWidth(shot, nameRow(2));
    EXPECT_NEAR(xuan, metrics.boundingRect("Xuan Roces").width(), 3);
    EXPECT_NEAR(naide, metrics.boundingRect("Naide").width(), 3);
    EXPECT_GT(xuan, naide + 10);
    Focus(table);
    Key("Return");
    EXPECT_TRUE(wintest::Poll([&] { return Windows("^Puntuaciones M").empty(); }));
}

// A game ended from outside by end(): the program ends at once, with status
// 0 and nothing on the terminal, and without a score entry.
void WindowGame::EndsAtOnceWithStatusZero(const std::function<void()>& end) {
    // With the splash hidden the main window follows without a click.
    ASSERT_TRUE(StartAGame());
    ASSERT_TRUE(wintest::Poll([&] {
        const QImage shot = Screenshot();
        const std::map<Cell, int> piece = Occupied(shot, Board(shot));
        return piece.size() == 4 && piece.begin()->second > 0;
    }));
    end();
    const std::optional<int> status = wintest::WaitExit(game_.pid);
    ASSERT_TRUE(status.has_value())
        << "still running after the end; windows: " << X({"search", "--onlyvisible", "--name", "."})
        << " main " << main_ << " stat " << ReadFile("/proc/" + std::to_string(game_.pid) + "/stat")
        << ReadFile("/proc/" + std::to_string(game_.pid) + "/wchan");
    game_.pid = -1;
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(ReadFile(game_.log), "");  // nothing on the terminal
    EXPECT_EQ(ReadFile(appDir_ + "/scores.lst").substr(0, 7), "Naide:0");
}

TEST_F(WindowGame, ClosingTheWindowInAGameEndsAtOnceWithStatusZero) {
    EndsAtOnceWithStatusZero([&] { wintest::Run({CloseBinary(), main_}, Env()); });
}

// A logout or a shutdown ends the program as a close of its window does.
TEST_F(WindowGame, SigtermInAGameEndsAtOnceWithStatusZero) {
    EndsAtOnceWithStatusZero([&] { ASSERT_EQ(::kill(game_.pid, SIGTERM), 0); });
}

// Keys held with Ctrl, Alt or Shift act on the game as the keys alone; Alt
// with a menu's access letter opens that menu and leaves the piece alone.
// Each move runs between two presses of P, so that the piece stands still
// to be looked at.
TEST_F(WindowGame, KeysHeldWithCtrlAltOrShiftPlayAndAltWithAMenuLetterOpensTheMenu) {
    ASSERT_TRUE(StartAGame());
    QPoint board, client;
    std::map<Cell, int> piece;
    ASSERT_TRUE(wintest::Poll([&] {
        const QImage shot = Screenshot();
        client = ClientOrigin(shot, Geometry(main_));
        board = Board(shot);
        piece = Occupied(shot, board);
        return piece.size() == 4;
    })) << "no piece showed after F2";
    const int kind = piece.begin()->second;

    // The cells once they have stood still for longer than a fall step.
    auto still = [&] {
        std::map<Cell, int> last = Occupied(Screenshot(), board);
        wintest::Poll(
            [&] {
                wintest::Pause(700);
                const std::map<Cell, int> now = Occupied(Screenshot(), board);
                const bool same = now == last;
                last = now;
                return same;
            },
            10);
        return last;
    };
    // The cells moved by dx columns and 0 or 1 rows (a fall step may come
    // between the presses).
    auto shifted = [](const std::map<Cell, int>& from, const std::map<Cell, int>& to, int dx) {
        for (int dy : {0, 1}) {
            std::set<Cell> want;
            for (const auto& [cell, k] : from) {
                want.insert({cell.first + dx, cell.second + dy});
            }
            if (Keys(to) == want) {
                return true;
            }
        }
        return false;
    };
    // The shape alone, moved to the top left corner.
    auto shape = [](const std::map<Cell, int>& cells) {
        int left = 99, top = 99;
        for (const auto& [cell, k] : cells) {
            left = std::min(left, cell.first);
            top = std::min(top, cell.second);
        }
        std::set<Cell> out;
        for (const auto& [cell, k] : cells) {
            out.insert({cell.first - left, cell.second - top});
        }
        return out;
    };

    Key("ctrl+p");
    ASSERT_TRUE(wintest::Poll([&] { return Title(main_) == "Pulzan32 - Pausao"; }))
        << "Ctrl+P did not pause";
    piece = still();

    Key("p ctrl+Left p");
    std::map<Cell, int> now = still();
    EXPECT_TRUE(shifted(piece, now, -1)) << "Ctrl+Left did not move the piece left";
    piece = now;

    Key("p alt+Right p");
    now = still();
    EXPECT_TRUE(shifted(piece, now, 1)) << "Alt+Right did not move the piece right";
    piece = now;

    Key("p ctrl+Up p");
    now = still();
    EXPECT_EQ(now.size(), 4u);
    if (kind != 7) {  // the O piece looks the same turned
        EXPECT_NE(shape(now), shape(piece)) << "Ctrl+Up did not turn the piece";
    }
    piece = now;

    // Alt and a menu's letter: the menu opens over the top of the green
    // client area, below its title in the menu bar; the piece stays.
    auto covered = [&](const QImage& shot) {
        int first = -1;
        for (int x = 0; x < ui::qt::Px(4320) && first < 0; ++x) {
            if (shot.pixel(client.x() + x, client.y() + 3) != qRgb(0, 255, 0)) {
                first = x;
            }
        }
        return first;
    };
    for (const char* keys : {"alt+a", "alt+g"}) {
        SCOPED_TRACE(keys);
        Key(keys);
        int left = -1;
        EXPECT_TRUE(wintest::Poll([&] {
            left = covered(Screenshot());
            return left >= 0;
        })) << "no menu opened";
        if (std::string(keys) == "alt+a") {
            EXPECT_LT(left, 10);  // "Archivu", the first menu
        } else {
            EXPECT_GT(left, 20);  // "Gabitu", right of it
        }
        Key("Escape Escape");
        EXPECT_TRUE(wintest::Poll([&] { return covered(Screenshot()) < 0; }));
        EXPECT_EQ(still(), piece);
        EXPECT_EQ(Title(main_), "Pulzan32 - Pausao");
    }

    // Shift+Down drops the piece to the floor.
    Key("p shift+Down");
    EXPECT_TRUE(wintest::Poll([&] {
        for (const auto& [cell, k] : Occupied(Screenshot(), board)) {
            if (cell.second == 18) {
                return true;
            }
        }
        return false;
    })) << "Shift+Down did not drop the piece";
}

// Enter on a focused button presses that button: with the focus moved to
// Encaboxar by Tab, Enter (and Space) cancel and the settings file stays as
// it was, to the byte and the time stamp; Enter in the level box confirms,
// and what it stores are the old values that the dialog shows again.
TEST_F(WindowGame, EnterOnEncaboxarCancelsAndEnterInTheLevelBoxConfirms) {
    const std::string settings =
        "[Pulzan32]\r\nStarting Level=3\r\nFill Lines=True\r\nPlay Sounds=False\r\n"
        "Hide Splash=True\r\n";
    StartGame(settings);
    const std::string ini = configDir_ + "/Pulzan32.ini";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(ini, old);
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty());

    // Opens the options from the menu, clicks into the level box and types.
    auto open = [&](const std::string& keys) {
        Focus(main_);
        Key("alt+a");
        wintest::Pause(300);
        Key("o");
        const std::string dialog = WaitWindow("^Pulzan32 Opciones$");
        if (dialog.empty()) {
            ADD_FAILURE() << "the options did not open";
            return;
        }
        Focus(dialog);
        const QRect d = Geometry(dialog);
        X({"mousemove", std::to_string(d.x() + ui::qt::Px(1680) + 12),
           std::to_string(d.y() + ui::qt::Px(120) + 9)});
        X({"click", "1"});
        Key(keys);
        EXPECT_TRUE(wintest::Poll([&] { return Windows("^Pulzan32 Opciones$").empty(); }))
            << "the dialog stayed open after " << keys;
    };

    open("End BackSpace 7 Tab Tab Tab Tab Tab Return");
    wintest::Pause(300);
    EXPECT_EQ(ReadFile(ini), settings);
    EXPECT_TRUE(std::filesystem::last_write_time(ini) == old) << "the file was written";

    open("End BackSpace 8 Tab Tab Tab Tab Tab space");
    wintest::Pause(300);
    EXPECT_EQ(ReadFile(ini), settings);
    EXPECT_TRUE(std::filesystem::last_write_time(ini) == old) << "the file was written";

    // Enter in the level box: Aceutar stores what the dialog shows.
    open("Return");
    EXPECT_TRUE(wintest::Poll([&] { return std::filesystem::last_write_time(ini) != old; }))
        << "Enter in the level box did not save";
    EXPECT_EQ(ReadFile(ini), settings);
}

}  // namespace
