// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program at Qt scale factors 2 and 1.5 on an X screen that holds
// the same logical 800 x 600: the well and the preview keep their places,
// scaled; each tile's pixels become whole blocks with no blended colour;
// the captions show whole; every dialog opens inside the screen.
#include <QFontMetrics>
#include <QImage>
#include <cmath>
#include <set>

#include "ui/qt/twips.h"
#include "well.h"
#include "window_support.h"

namespace {

using namespace wintest;

struct Scale {
    double factor;
    const char* text;
    const char* screen;
};

void PrintTo(const Scale& s, std::ostream* out) {
    *out << "scale " << s.text << " on " << s.screen;
}

class HiDpi : public GameTest, public ::testing::WithParamInterface<Scale> {
  protected:
    HiDpi() {
        scale_ = GetParam().text;
        screen_ = GetParam().screen;
    }
    int S(double logical) const { return static_cast<int>(std::floor(logical * s_)); }
    // Where a line drawn from a logical coordinate starts on the screen.
    int Line(double logical) const { return static_cast<int>(std::lround(logical * s_)); }

    // A caption shows whole: its ink, inside its box, is as wide as its text
    // at the scaled size (a cut text ends short at the box's edge).
    // The box is clipped to its form, formWidth twips wide.
    void ExpectWholeCaption(const QImage& shot, QPoint origin, double formWidth,
                            const QString& text, double left, double top, double width,
                            double height) {
        SCOPED_TRACE(text.toStdString());
        const int visible = std::min(ui::qt::Px(width), ui::qt::Px(formWidth) - ui::qt::Px(left));
        const QRect box(origin.x() + S(ui::qt::Px(left)), origin.y() + S(ui::qt::Px(top)),
                        S(visible), S(ui::qt::Px(height)));
        const QRect ink = InkBox(shot, box);
        const double want = QFontMetrics(ui::qt::SansFont(8.25)).boundingRect(text).width() * s_;
        EXPECT_NEAR(ink.width(), want, 0.1 * want);
        EXPECT_LT(ink.right(), box.right() - 1);
    }

    const double s_ = GetParam().factor;
    std::string main_;
};

TEST_P(HiDpi, WellPreviewTilesAndCaptionsScale) {
    StartGame(kHideSplash);
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty());
    Focus(main_);
    Key("F2");
    QImage shot;
    QPoint client, board;
    std::map<Cell, int> piece;
    ASSERT_TRUE(Poll([&] {
        shot = Screenshot();
        client = ClientOrigin(shot, Geometry(main_));
        board = BoardOrigin(client, s_);
        piece = Occupied(shot, board, s_);
        return piece.size() == 4 && piece.begin()->second > 0;
    })) << "no piece showed after F2";

    // The green client area, 288 x 304, scaled.
    const QRgb green = qRgb(0, 255, 0);
    EXPECT_EQ(shot.pixel(client + QPoint(S(288) - 1, S(304) - 1)), green);
    EXPECT_NE(shot.pixel(client + QPoint(S(288), S(304) - 1)), green);
    EXPECT_NE(shot.pixel(client + QPoint(S(288) - 1, S(304))), green);

    // The pictures of the well (160 x 288 at (10, 10)) and the preview
    // (96 x 64 at (184, 26)) in their sunken borders, scaled: through a grey
    // row and column of each, the black line of the border just before the
    // picture and the white one a logical pixel after it.
    struct Picture {
        const char* name;
        QRect logical;
        int y, x;  // a grey row and column, logical, from the picture's corner
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (const Picture& p : {Picture{"well", {10, 10, 160, 288}, 250, 2},
                             Picture{"preview", {184, 26, 96, 64}, 2, 2}}) {
        SCOPED_TRACE(p.name);
        const QPoint at = client + QPoint(S(p.logical.x()), S(p.logical.y()));
        // The white line lies one logical pixel past the picture's end.
        const QPoint whiteAt =
            client + QPoint(Line(p.logical.right() + 2), Line(p.logical.bottom() + 2));
        const int row = at.y() + S(p.y), column = at.x() + S(p.x);
        EXPECT_EQ(shot.pixel(at.x() - 1, row), black);
        EXPECT_EQ(shot.pixel(at.x(), row), kGrey);
        EXPECT_EQ(shot.pixel(whiteAt.x() - 1, row), kGrey);
        EXPECT_EQ(shot.pixel(whiteAt.x(), row), white);
        EXPECT_EQ(shot.pixel(column, at.y() - 1), black);
        EXPECT_EQ(shot.pixel(column, at.y()), kGrey);
        EXPECT_EQ(shot.pixel(column, whiteAt.y() - 1), kGrey);
        EXPECT_EQ(shot.pixel(column, whiteAt.y()), white);
    }

    // Each tile: no colour but those of its own pixels (read at the centres
    // of the logical pixels), so nothing is blended; at 2 every 2 x 2 block
    // is one colour.
    const int kind = piece.begin()->second;
    EXPECT_GE(RowsBelowSpawn(piece), 0) << "kind " << kind;
    for (const auto& [cell, k] : piece) {
        SCOPED_TRACE(testing::Message() << "column " << cell.first << " row " << cell.second);
        const QPoint corner = board + QPoint(S(16 * (cell.first - 1)), S(16 * (cell.second - 1)));
        std::set<QRgb> own;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                own.insert(shot.pixel(corner + QPoint(S(x + 0.5), S(y + 0.5))));
            }
        }
        int foreign = 0, split = 0;
        for (int y = 0; y < S(16); ++y) {
            for (int x = 0; x < S(16); ++x) {
                const QRgb c = shot.pixel(corner + QPoint(x, y));
                foreign += own.count(c) == 0 ? 1 : 0;
                if (s_ == 2 && x % 2 == 1 && y % 2 == 1) {
                    for (QPoint d : {QPoint(-1, -1), QPoint(0, -1), QPoint(-1, 0)}) {
                        split += shot.pixel(corner + QPoint(x, y) + d) != c ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(foreign, 0) << "pixels of blended colours";
        EXPECT_EQ(split, 0) << "2 x 2 blocks of more than one colour";
    }

    // The captions beside the well.
    ExpectWholeCaption(shot, client, 4320, "Prósima pieza:", 2790, 120, 1335, 255);
    ExpectWholeCaption(shot, client, 4320, "Puntuación:", 2790, 1695, 1635, 255);
    ExpectWholeCaption(shot, client, 4320, "Llínias:", 2790, 2655, 1635, 255);
    ExpectWholeCaption(shot, client, 4320, "Nivel:", 2790, 3615, 1635, 255);
}

TEST_P(HiDpi, EveryDialogOpensInsideTheScreenAtItsScaledSize) {
    StartGame(kHideSplash);
    main_ = WaitWindow("^Pulzan32$");
    ASSERT_FALSE(main_.empty());
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(screen_.c_str(), "%dx%d", &width, &height), 2);
    const QRect screen(0, 0, width, height);
    EXPECT_TRUE(screen.contains(Geometry(main_))) << "the main window";

    struct Dialog {
        const char* keys;
        const char* title;
        double width, height;  // of the client area, in twips
    };
    for (const Dialog& d : {Dialog{"F1", "^Pulzan32 Istruciones$", 6210, 2625},
                            Dialog{"F4", "^Puntuaciones M", 4695, 2340},
                            Dialog{"alt+g a", "^Alrodiu Pulzan32$", 4665, 1830},
                            Dialog{"alt+a o", "^Pulzan32 Opciones$", 2295, 2580}}) {
        SCOPED_TRACE(d.title);
        Focus(main_);
        Key(d.keys);
        const std::string w = WaitWindow(d.title);
        ASSERT_FALSE(w.empty()) << "it did not open";
        Pause(300);
        const QRect g = Geometry(w);
        EXPECT_TRUE(screen.contains(g))
            << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
        EXPECT_NEAR(g.width(), ui::qt::Px(d.width) * s_, 1);
        EXPECT_NEAR(g.height(), ui::qt::Px(d.height) * s_, 1);
        if (std::string(d.keys) == "F1") {
            // The one-line paragraphs of the widest dialog show whole.
            const QImage shot = Screenshot();
            ExpectWholeCaption(shot, g.topLeft(), 6210, "Pulzan32 ye mui cenciello.", 960, 120,
                               4575, 255);
            ExpectWholeCaption(shot, g.topLeft(), 6210,
                               "Pa facer que les pieces caigan calque na tecla Abaxu.", 960, 1440,
                               5055, 255);
        }
        Focus(w);
        Key("Return");
        EXPECT_TRUE(Poll([&] { return Windows(d.title).empty(); })) << "it did not close";
    }
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, HiDpi,
                         ::testing::Values(Scale{2, "2", "1600x1200"},
                                           Scale{1.5, "1.5", "1200x900"}),
                         [](const auto& info) {
                             return std::string(info.param.factor == 2 ? "Two" : "OneAndAHalf");
                         });

}  // namespace
