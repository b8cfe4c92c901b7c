// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt forms and canvas: device contexts over images and the board drawing on them,
// the preview, labels and menus, keys and window events, the runtime services.
#include <gmock/gmock.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/pieces.h"
#include "host/sdl/sdl_library_testing.h"
#include "qt_fixture.h"
#include "support/falling_piece.h"
#include "support/file_helpers.h"
#include "ui/draw_board.h"
#include "ui/frm_pulzan.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/keys.h"
#include "ui/qt/main_window.h"
#include "ui/qt/pictures.h"

namespace {

using host::Picture;

QImage Block(const QImage& img, int x, int y, int w = 16, int h = 16) {
    return img.copy(x, y, w, h);
}

TEST_F(QtPlatformTest, HandlesNameTheTilesBoardAndBufferAndZeroDrawsNothing) {
    for (int k = 0; k < 8; ++k) {
        const host::DC dc = h.canvas.HDC(host::TilePicture(k));
        ASSERT_NE(dc, 0);
        EXPECT_EQ(*h.canvas.Image(dc), ui::qt::pics::Tile(k)) << "tile " << k;
    }
    const host::DC board = h.canvas.HDC(Picture::Board);
    const host::DC buffer = h.canvas.HDC(Picture::Buffer);
    EXPECT_EQ(h.canvas.Image(board)->size(), QSize(160, 288));
    // The buffer holds its last pixel column and row.
    EXPECT_EQ(h.canvas.Image(buffer)->size(), QSize(161, 289));
    EXPECT_EQ(h.canvas.Image(0), nullptr);

    const QImage before = *h.canvas.Image(buffer);
    h.canvas.BitBlt(buffer, 1, 1, 16, 16, 0, 0, 0);
    h.canvas.BitBlt(0, 0, 0, 160, 288, buffer, 1, 1);
    EXPECT_EQ(*h.canvas.Image(buffer), before);
}

TEST_F(QtPlatformTest, BitBltCopiesBlocksAndClipsAtTheEdges) {
    const host::DC buffer = h.canvas.HDC(Picture::Buffer);
    const host::DC tile3 = h.canvas.HDC(host::TilePicture(3));
    h.canvas.BitBlt(buffer, 145, 273, 16, 16, tile3, 0, 0);  // cell (10, 18)
    EXPECT_EQ(Block(*h.canvas.Image(buffer), 145, 273), ui::qt::pics::Tile(3));
    // Hanging over the right and bottom edges: the part inside lands.
    h.canvas.BitBlt(buffer, 155, 280, 16, 16, h.canvas.HDC(host::TilePicture(5)), 0, 0);
    EXPECT_EQ(Block(*h.canvas.Image(buffer), 155, 280, 6, 9),
              ui::qt::pics::Tile(5).copy(0, 0, 6, 9));
    // From a negative source place: the block moves in by as much.
    h.canvas.BitBlt(buffer, 0, 0, 16, 16, h.canvas.HDC(host::TilePicture(6)), -4, 0);
    EXPECT_EQ(Block(*h.canvas.Image(buffer), 4, 0, 12, 16),
              ui::qt::pics::Tile(6).copy(0, 0, 12, 16));
    // Within one picture, overlapping: the block as it stood before the copy.
    const QImage was = Block(*h.canvas.Image(buffer), 145, 273);
    h.canvas.BitBlt(buffer, 140, 270, 16, 16, buffer, 145, 273);
    EXPECT_EQ(Block(*h.canvas.Image(buffer), 140, 270), was);
}

// DrawBoard on the real images: exactly the cells that differ from the
// snapshot get their tile, the rest keep whatever the buffer held, and the
// board shows the buffer from its pixel (1, 1).
TEST_F(QtPlatformTest, DrawBoardRepaintsOnlyChangedCellsOnTheRealImages) {
    using namespace game;
    for (int k = 0; k < 8; ++k) {
        Game.TileDC[k] = h.canvas.HDC(host::TilePicture(k));
    }
    Game.BoardDC = h.canvas.HDC(Picture::Board);
    Game.BufferDC = h.canvas.HDC(Picture::Buffer);
    QImage& buffer = *h.canvas.Image(Game.BufferDC);
    // Mark two cells, so that a repaint of an unchanged cell shows.
    const QRgb mark = qRgb(1, 2, 3);
    for (auto [c, r] : {std::pair{1, 1}, std::pair{10, 18}}) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                buffer.setPixel(16 * (c - 1) + 1 + x, 16 * (r - 1) + 1 + y, mark);
            }
        }
    }
    PrevGame = Game;
    Game.Board[4][1] = 2;
    Game.Board[5][2] = 7;
    PrevGame.Board[6][3] = 4;  // changed to empty
    Game.Board[10][18] = 0;    // unchanged (0 = 0): keeps the mark
    ui::DrawBoard();

    EXPECT_EQ(Block(buffer, 16 * 3 + 1, 1), ui::qt::pics::Tile(2));
    EXPECT_EQ(Block(buffer, 16 * 4 + 1, 17), ui::qt::pics::Tile(7));
    EXPECT_EQ(Block(buffer, 16 * 5 + 1, 33), ui::qt::pics::Tile(0));
    EXPECT_EQ(buffer.pixel(1, 1), mark);
    EXPECT_EQ(buffer.pixel(160, 288), mark);
    EXPECT_EQ(buffer.pixel(0, 0), ui::qt::pics::kGrey);  // never drawn
    EXPECT_EQ(*h.canvas.Image(Game.BoardDC), buffer.copy(1, 1, 160, 288));
}

TEST_F(QtPlatformTest, TheVisibleBoardKeepsTheLastImageCopiedOntoIt) {
    ui::qt::MainWindow& w = h.forms.Main();
    const host::DC tile = h.canvas.HDC(host::TilePicture(4));
    h.canvas.BitBlt(h.canvas.HDC(Picture::Buffer), 1, 1, 16, 16, tile, 0, 0);
    h.canvas.BitBlt(h.canvas.HDC(Picture::Board), 0, 0, 160, 288, h.canvas.HDC(Picture::Buffer), 1,
                    1);
    // Painted again from scratch (as when uncovered), it shows the same.
    QImage shot(w.board->size(), QImage::Format_RGB32);
    w.board->render(&shot);
    EXPECT_EQ(shot.copy(2, 2, 16, 16), ui::qt::pics::Tile(4));
    EXPECT_EQ(shot.pixel(2 + 159, 2 + 287), ui::qt::pics::kGrey);
}

// Records the parts of a widget that get painted.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
    std::vector<QRect> parts;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            parts.push_back(static_cast<QPaintEvent*>(e)->rect());
        }
        return false;
    }
};

TEST_F(QtPlatformTest, ACopyOntoTheBoardRepaintsOnlyThePixelsItChanges) {
    ui::qt::MainWindow& w = h.forms.Main();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const host::DC board = h.canvas.HDC(Picture::Board);
    const host::DC buffer = h.canvas.HDC(Picture::Buffer);
    h.canvas.BitBlt(board, 0, 0, 160, 288, buffer, 1, 1);
    PaintLog log(w.board);

    // Cell (4, 6) changes in the buffer: the copy paints that square alone,
    // inside the board's two-pixel border.
    QPainter(h.canvas.Image(buffer)).fillRect(1 + 48, 1 + 80, 16, 16, QColor(1, 2, 3));
    h.canvas.BitBlt(board, 0, 0, 160, 288, buffer, 1, 1);
    EXPECT_THAT(log.parts, ::testing::ElementsAre(QRect(2 + 48, 2 + 80, 16, 16)));
    EXPECT_EQ(*h.canvas.Image(board), h.canvas.Image(buffer)->copy(1, 1, 160, 288));

    // Two cells far apart: one rectangle around both.
    log.parts.clear();
    QPainter(h.canvas.Image(buffer)).fillRect(1, 1, 16, 16, QColor(4, 5, 6));
    QPainter(h.canvas.Image(buffer)).fillRect(1 + 144, 1 + 272, 16, 16, QColor(4, 5, 6));
    h.canvas.BitBlt(board, 0, 0, 160, 288, buffer, 1, 1);
    EXPECT_THAT(log.parts, ::testing::ElementsAre(QRect(2, 2, 160, 288)));

    // A copy that changes nothing paints nothing.
    log.parts.clear();
    h.canvas.BitBlt(board, 0, 0, 160, 288, buffer, 1, 1);
    EXPECT_TRUE(log.parts.empty());

    // Painted whole again (as when uncovered), the board shows its image.
    QImage shot(w.board->size(), QImage::Format_RGB32);
    w.board->render(&shot);
    EXPECT_EQ(shot.copy(2, 2, 160, 288), *h.canvas.Image(board));
    w.hide();
}

TEST_F(QtPlatformTest, PictureBoxesScaleByWholePixelsWithoutSmoothing) {
    ui::qt::PictureBox& box = *h.forms.Main().next;
    box.Image() = ui::qt::pics::Preview(6);
    QImage shot(box.size() * 2, QImage::Format_RGB32);
    shot.setDevicePixelRatio(2);
    box.render(&shot);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const QRgb want = box.Image().pixel(x, y);
            for (int d = 0; d < 4; ++d) {
                ASSERT_EQ(shot.pixel(2 * (x + 2) + d % 2, 2 * (y + 2) + d / 2), want)
                    << x << "," << y;
            }
        }
    }
}

// The splash shows once; hidden it keeps no window, and shows again whole
// should it be asked to.
TEST_F(QtPlatformTest, HiddenSplashLetsItsWindowGoAndShowsAgain) {
    ui::qt::SplashForm& s = h.forms.Splash();
    s.show();
    ASSERT_NE(s.windowHandle(), nullptr);
    h.forms.Hide(host::Form::Splash);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.windowHandle(), nullptr);
    s.show();
    ASSERT_NE(s.windowHandle(), nullptr);
    EXPECT_TRUE(s.windowHandle()->isVisible());
    EXPECT_EQ(s.windowHandle()->title(), QString::fromUtf8(ui::qt::layouts::kSplash.caption));
    h.forms.Hide(host::Form::Splash);
}

// The program's start: the splash shows and runs the start-up sequence from
// the event loop, and the sound, held meanwhile, is let go once a first frame
// is out. On a first start the splash then waits for its button.
TEST_F(QtPlatformTest, TheStartRunsTheSplashAndLetsTheSoundGoAfterTheFirstFrame) {
    ui::qt::Begin(h);
    EXPECT_TRUE(host::sdl::AwaitingFirstFrameForTesting());
    ui::qt::SplashForm& s = h.forms.Splash();
    EXPECT_TRUE(SpinUntil([] { return !host::sdl::AwaitingFirstFrameForTesting(); }));
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(h.forms.Caption(host::Form::Splash), "Pulzan32 - Carga finada");
    EXPECT_FALSE(h.forms.Main().isVisible());
    h.forms.Hide(host::Form::Splash);
}

TEST_F(QtPlatformTest, PreviewShowsNextKAndZeroClears) {
    ui::qt::PictureBox& box = *h.forms.Main().next;
    // What the box paints inside its border, read before its image is asked
    // for (which would make one).
    auto shown = [&box] {
        QImage shot(box.size(), QImage::Format_RGB32);
        box.render(&shot);
        return shot.copy(2, 2, 96, 64);
    };
    // Every kind twice: first as the canvas draws it, then as it keeps it.
    for (int round = 0; round < 2; ++round) {
        for (int kind : {3, 0, 1, 2, 4, 5, 6, 7}) {
            h.canvas.SetNextPicture(kind);
            EXPECT_EQ(shown(), ui::qt::pics::Preview(kind)) << "kind " << kind;
            EXPECT_EQ(box.Image(), ui::qt::pics::Preview(kind)) << "kind " << kind;
        }
    }
    h.canvas.SetNextPicture(9);
    EXPECT_EQ(shown(), ui::qt::pics::Preview(0));
    EXPECT_EQ(box.Image(), ui::qt::pics::Preview(0));
}

TEST_F(QtPlatformTest, LabelsMenusCaptionsAndRetainedImageFlags) {
    h.forms.SetLabel(host::Label::Score, 0, "1234");
    h.forms.SetLabel(host::Label::Lines, 0, "12");
    h.forms.SetLabel(host::Label::Level, 0, "3");
    EXPECT_EQ(h.forms.Main().lblScore->text(), "1234");
    EXPECT_EQ(h.forms.Main().lblLines->text(), "12");
    EXPECT_EQ(h.forms.Main().lblLevel->text(), "3");

    h.forms.SetMenuEnabled(host::MenuItem::Pause, true);
    EXPECT_TRUE(h.forms.Main().Action(host::MenuItem::Pause)->isEnabled());
    h.forms.SetMenuEnabled(host::MenuItem::NewGame, false);
    EXPECT_FALSE(h.forms.Main().Action(host::MenuItem::NewGame)->isEnabled());

    h.forms.SetCaption(host::Form::Pulzan, "Pulzan32 - Pausao");
    EXPECT_EQ(h.forms.Caption(host::Form::Pulzan), "Pulzan32 - Pausao");
    EXPECT_EQ(h.forms.Main().windowTitle(), "Pulzan32 - Pausao");

    EXPECT_TRUE(h.canvas.AutoRedraw(Picture::Buffer));
    EXPECT_FALSE(h.canvas.AutoRedraw(Picture::Board));
    h.canvas.SetAutoRedraw(host::TilePicture(2), true);
    EXPECT_TRUE(h.canvas.AutoRedraw(host::TilePicture(2)));
    EXPECT_EQ(h.forms.WindowState(host::Form::Pulzan), host::kNormal);
}

TEST(Keys, WindowsKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 37},     {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},    {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Left, Qt::KeypadModifier, 37}, {Qt::Key_Clear, Qt::KeypadModifier, 12},
        {Qt::Key_P, Qt::NoModifier, 80},        {Qt::Key_P, Qt::ShiftModifier, 80},
        {Qt::Key_A, Qt::NoModifier, 65},        {Qt::Key_Z, Qt::NoModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_F5, Qt::NoModifier, 0},        {Qt::Key_Shift, Qt::ShiftModifier, 0},
        {Qt::Key_Space, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::qt::WindowsKeyCode(c.key, c.mods), c.code) << "Qt key " << c.key;
    }
}

// The main window sees a key first, wherever the focus is inside it; keys of
// a dialog are the dialog's. A source of presses without a widget of its own
// is refused while a menu is open.
TEST_F(QtPlatformTest, KeysReachTheGameThroughTheMainWindowOnly) {
    using namespace game;
    ui::qt::MainWindow& w = h.forms.Main();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(ui::qt::GameMayTakeInput(w));
    w.mnuFile->popup(w.mapToGlobal(QPoint(0, 0)));
    EXPECT_FALSE(ui::qt::GameMayTakeInput(w));
    w.mnuFile->hide();
    EXPECT_TRUE(ui::qt::GameMayTakeInput(w));

    Game.GameRunning = -1;
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(h.forms.Main().lblScore, &p);
    EXPECT_TRUE(Paused);
    QApplication::sendEvent(h.forms.Main().board, &p);
    EXPECT_FALSE(Paused);  // P resumes
    QApplication::sendEvent(CheckBox(&h.forms.Options(), "chkFillLines"), &p);
    EXPECT_FALSE(Paused);
}

// A key held with Ctrl, Alt or Shift reaches the game as the key alone; Alt
// with the access letter of a menu opens that menu and reaches no game key.
// The keys go through the shortcut handling, as typed keys do.
TEST_F(QtPlatformTest, KeysWithCtrlAltOrShiftActOnTheGameAltAndAMenuLetterOpensTheMenu) {
    using namespace game;
    ui::qt::MainWindow& w = h.forms.Main();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    struct Look {
        int x = 5, state = 1;
        bool paused = false, dropping = false;
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Look want;
        QMenu* opens;
    } cases[] = {
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {.x = 4}, nullptr},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, {.state = 2}, nullptr},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, {.x = 6}, nullptr},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, {.paused = true}, nullptr},
        {"Alt+P", Qt::Key_P, Qt::AltModifier, {.paused = true}, nullptr},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, {.dropping = true}, nullptr},
        {"Ctrl+Shift+Left",
         Qt::Key_Left,
         Qt::ControlModifier | Qt::ShiftModifier,
         {.x = 4},
         nullptr},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, {}, w.mnuFile},
        {"Alt+G", Qt::Key_G, Qt::AltModifier, {}, w.mnuHelp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FallingT();

        QTest::keyClick(&w, c.key, c.mods);
        EXPECT_EQ(Game.PieceX, c.want.x);
        EXPECT_EQ(Game.PieceState, c.want.state);
        EXPECT_EQ(Paused, c.want.paused);
        EXPECT_EQ(Dropping, c.want.dropping);
        EXPECT_EQ(w.mnuFile->isVisible(), c.opens == w.mnuFile);
        EXPECT_EQ(w.mnuHelp->isVisible(), c.opens == w.mnuHelp);
        if (c.opens != nullptr) {
            QTest::keyClick(c.opens, Qt::Key_Escape);
            QTest::keyClick(w.menuBar(), Qt::Key_Escape);
            EXPECT_FALSE(c.opens->isVisible());
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        }
    }
}

TEST_F(QtPlatformTest, RestoringTheWindowPausesARunningGame) {
    using namespace game;
    Game.GameRunning = -1;
    ui::qt::MainWindow& w = h.forms.Main();
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(h.forms.WindowState(host::Form::Pulzan), host::kMinimised);
    QWindowStateChangeEvent toMin(Qt::WindowNoState);
    QApplication::sendEvent(&w, &toMin);  // normal to minimised: no pause
    EXPECT_FALSE(Paused);
    w.setWindowState(Qt::WindowNoState);
    QWindowStateChangeEvent back(Qt::WindowMinimized);
    QApplication::sendEvent(&w, &back);
    EXPECT_TRUE(Paused);
}

TEST_F(QtPlatformTest, ActivationCopiesTheBufferOntoTheBoard) {
    using namespace game;
    Game.BoardDC = h.canvas.HDC(Picture::Board);
    Game.BufferDC = h.canvas.HDC(Picture::Buffer);
    h.canvas.BitBlt(Game.BufferDC, 1, 1, 16, 16, h.canvas.HDC(host::TilePicture(1)), 0, 0);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&h.forms.Main(), &activate);
    EXPECT_EQ(Block(*h.canvas.Image(Game.BoardDC), 0, 0), ui::qt::pics::Tile(1));
}

// The program in a directory whose name is not UTF-8 ("caf" and byte E9):
// its directory comes back as those bytes, and the score table is made
// there, not in the root directory.
TEST_F(QtPlatformTest, AProgramDirectoryWhoseNameIsNotUtf8) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/pulzan-dir-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/caf\xe9";
    fs::create_directories(dir);
    fs::copy_file("/proc/self/exe", dir + "/ui_tests");
    const bool rootHadOne = fs::exists("/scores.lst");

    std::string out;
    int status = -1;
    if (FILE* p = ::popen(("'" + dir + "/ui_tests' --start-here").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
            out.append(buf, n);
        }
        status = ::pclose(p);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, dir);
    EXPECT_EQ(ReadFile(dir + "/scores.lst"),
              "Naide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\nNaide:0\r\n");
    EXPECT_EQ(fs::exists("/scores.lst"), rootHadOne);
    fs::remove_all(pattern);
}

}  // namespace
