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
#include <map>
#include <set>

#include "ui/qt/twips.h"
#include "window_support.h"

namespace {

using wintest::GameTest;
using Cell = std::pair<int, int>;  // column, row

constexpr QRgb kGrey = 0xffc0c0c0;

// Where the green client area of the main window starts on the screen.
QPoint ClientOrigin(const QImage& shot, const QRect& window) {
    for (int y = window.top(); y <= window.bottom() && y < shot.height(); ++y) {
        for (int x = window.left(); x <= window.right() && x < shot.width(); ++x) {
            if (shot.pixel(x, y) == qRgb(0, 255, 0)) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// The kind of the tile shown in a cell of the well, from its colours; 0 for
// an empty cell.
int KindAt(const QImage& shot, QPoint board, Cell cell) {
    const int x = board.x() + 16 * (cell.first - 1);
    const int y = board.y() + 16 * (cell.second - 1);
    if (shot.pixel(x, y) != qRgb(0, 0, 0) || shot.pixel(x + 8, y + 8) == kGrey) {
        return 0;
    }
    const QRgb centre = shot.pixel(x + 8, y + 8);
    const std::map<QRgb, int> bodies = {
        {qRgb(213, 43, 43), 2}, {qRgb(213, 128, 43), 3}, {qRgb(213, 213, 43), 4},
        {qRgb(43, 213, 43), 5}, {qRgb(43, 43, 213), 6},  {qRgb(170, 43, 213), 7},
    };
    auto it = bodies.find(centre);
    if (it == bodies.end()) {
        return -1;  // not a tile
    }
    // Kind 1's centre ring has kind 7's colour; its outer ring is red.
    if (it->second == 7 && shot.pixel(x + 2, y + 2) == qRgb(213, 43, 43)) {
        return 1;
    }
    return it->second;
}

std::map<Cell, int> Occupied(const QImage& shot, QPoint board) {
    std::map<Cell, int> out;
    if (board.x() < 0 || board.y() < 0) {
        return out;  // the window is not painted yet
    }
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 18; ++r) {
            if (const int k = KindAt(shot, board, {c, r}); k != 0) {
                out[{c, r}] = k;
            }
        }
    }
    return out;
}

// The cells a piece of each kind takes as it enters the well.
const std::map<int, std::set<Cell>> kSpawn = {
    {1, {{4, 1}, {5, 1}, {6, 1}, {7, 1}}}, {2, {{4, 1}, {4, 2}, {5, 2}, {6, 2}}},
    {3, {{6, 1}, {4, 2}, {5, 2}, {6, 2}}}, {4, {{4, 1}, {5, 1}, {5, 2}, {6, 2}}},
    {5, {{5, 1}, {6, 1}, {4, 2}, {5, 2}}}, {6, {{5, 1}, {4, 2}, {5, 2}, {6, 2}}},
    {7, {{5, 1}, {6, 1}, {5, 2}, {6, 2}}},
};

std::set<Cell> Keys(const std::map<Cell, int>& m) {
    std::set<Cell> out;
    for (const auto& [cell, kind] : m) {
        out.insert(cell);
    }
    return out;
}

// The width in pixels of the dark ink in a rectangle of the screen.
int InkWidth(const QImage& shot, const QRect& r) {
    int left = r.right() + 1, right = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

class WindowGame : public GameTest {
  protected:
    QPoint Board(const QImage& shot) {
        const QPoint client = ClientOrigin(shot, Geometry(main_));
        if (client.x() < 0) {
            return client;
        }
        return client + QPoint(10, 10);  // picBoard at (8, 8), inside its border
    }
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
    X({"mousemove", std::to_string(s.x() + ui::Px((4035 - 1095) / 2.0) + 36),
       std::to_string(s.y() + ui::Px(1560) + 10)});
    X({"click", "1"});
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty()) << "Aceutar did not bring up the main window";
    EXPECT_TRUE(Windows("^Pulzan32 - Carga finada$").empty());
    // The start-up loaded no image-format plugin: the game reads no picture
    // file, and loading the plugins costs start-up time and memory.
    const std::string maps = wintest::ReadFile("/proc/" + std::to_string(game_.pid) + "/maps");
    EXPECT_EQ(maps.find("/imageformats/"), std::string::npos);
    // Repaints go through the X connection, not through memory shared with
    // the server, whose answer to every repaint would wake the game.
    EXPECT_EQ(maps.find("memfd:xorg"), std::string::npos);
    EXPECT_EQ(maps.find("SYSV"), std::string::npos);
    Focus(main_);

    // F2: a piece enters rows 1 and 2 of the well.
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
    EXPECT_EQ(Keys(piece), kSpawn.at(kind)) << "kind " << kind;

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

    // Paused, the game sleeps: under 2% of one core over five seconds, a
    // bound that only a spinning loop breaks. The paused wait still wakes
    // every few milliseconds, which on a busy machine can cost near that
    // bound; a spinning loop stays near 100% in every window, so up to three
    // windows are measured and the best one counts.
    std::string shares;
    double best = 1.0;
    for (int window = 0; window < 3 && best >= 0.02; ++window) {
        const double cpu0 = wintest::CpuSeconds(game_.pid);
        const auto t0 = std::chrono::steady_clock::now();
        wintest::Pause(5000);
        const double cpu = wintest::CpuSeconds(game_.pid) - cpu0;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, cpu / wall);
        shares += std::to_string(cpu / wall) + " ";
    }
    EXPECT_LT(best, 0.02) << "share of one core while paused, per 5 s: " << shares;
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
    ASSERT_TRUE(wintest::Poll([&] {
        return wintest::ReadFile(scores).rfind("Xuan Roces:", 0) == 0;
    })) << wintest::ReadFile(scores);
    const std::string text = wintest::ReadFile(scores);
    EXPECT_EQ(text.substr(text.find("\r\n")), "\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\n");

    const std::string table = WaitWindow("^Puntuaciones M");
    ASSERT_FALSE(table.empty()) << "no high-score table";
    wintest::Pause(300);
    const QRect t = Geometry(table);
    const QImage shot = Screenshot();
    const QFontMetrics metrics(ui::SansFont(8.25));
    auto nameRow = [&](int i) {
        return QRect(t.x() + ui::Px(1320), t.y() + ui::Px(120 + 360 * (i - 1)), ui::Px(2055),
                     ui::Px(255));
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

TEST_F(WindowGame, ClosingTheWindowInAGameEndsAtOnceWithStatusZero) {
    if (std::string(PULZAN_CLOSE_BINARY).empty()) {
        GTEST_SKIP() << "built without libxcb's headers: no way to send a close request";
    }
    // With the splash hidden the main window follows without a click.
    StartGame(
        "[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=False\r\n"
        "Hide Splash=True\r\n");
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty());
    Focus(main_);
    Key("F2");
    ASSERT_TRUE(wintest::Poll([&] {
        const QImage shot = Screenshot();
        const std::map<Cell, int> piece = Occupied(shot, Board(shot));
        return piece.size() == 4 && piece.begin()->second > 0;
    }));
    wintest::Run({PULZAN_CLOSE_BINARY, main_}, Env());
    const std::optional<int> status = wintest::WaitExit(game_.pid);
    ASSERT_TRUE(status.has_value())
        << "still running after the close; windows: "
        << X({"search", "--onlyvisible", "--name", "."}) << " main " << main_ << " stat "
        << wintest::ReadFile("/proc/" + std::to_string(game_.pid) + "/stat")
        << wintest::ReadFile("/proc/" + std::to_string(game_.pid) + "/wchan");
    game_.pid = -1;
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(wintest::ReadFile(game_.log), "");  // nothing on the terminal
    EXPECT_EQ(wintest::ReadFile(appDir_ + "/scores.lst").substr(0, 7), "Naide:0");
}

}  // namespace
