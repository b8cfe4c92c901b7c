// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tiles and previews against the colour and outline tables, pixel by
// pixel. The expected pictures are drawn here from the tables, on their own.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>
#include <utility>

#include "game/pieces.h"
#include "ui/qt/pictures.h"

namespace {

struct Rgb {
    int r, g, b;
};

struct KindColours {
    Rgb body, light, dark;
    const char* emblem;  // "none", "diamond", "circle", "square"
    bool raised;
};

// Indexed by kind, 0 to 7. Entry 0 is empty and never read, since ExpectedTile returns plain grey
// for kind 0 first. Kind 1's body colour is never painted either, because Ring colours that whole
// tile instead.
const KindColours kTable[8] = {
    {},
    {{0, 0, 0}, {234, 149, 149}, {159, 32, 32}, "none", false},
    {{213, 43, 43}, {234, 149, 149}, {159, 32, 32}, "diamond", true},
    {{213, 128, 43}, {234, 191, 149}, {159, 96, 32}, "circle", true},
    {{213, 213, 43}, {234, 234, 149}, {155, 155, 36}, "square", true},
    {{43, 213, 43}, {149, 234, 149}, {32, 159, 32}, "circle", false},
    {{43, 43, 213}, {149, 149, 234}, {32, 32, 159}, "diamond", false},
    {{170, 43, 213}, {213, 149, 234}, {128, 32, 159}, "square", false},
};

using Pixels = std::set<std::pair<int, int>>;

// Both ends are inclusive, so Range(6, 9, 3, 3) gives the four pixels (6..9, 3). A reversed bound
// gives an empty set.
Pixels Range(int x0, int x1, int y0, int y1) {
    Pixels out;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            out.insert({x, y});
        }
    }
    return out;
}

// This is a set union, so a pixel listed in two parts is kept once.
Pixels Join(std::initializer_list<Pixels> parts) {
    Pixels out;
    for (const Pixels& p : parts) {
        out.insert(p.begin(), p.end());
    }
    return out;
}

// Upper-left and lower-right parts of each outline, as the table lists them.
std::pair<Pixels, Pixels> Outline(const std::string& emblem) {
    // For every emblem, the first set is the upper-left half and the second the lower-right half.
    // ExpectedTile gives the first set the light colour on raised kinds.
    if (emblem == "diamond") {
        return {{{7, 3}, {8, 3}, {6, 4}, {9, 4}, {5, 5}, {4, 6}, {3, 7}, {3, 8}, {4, 9}},
                {{10, 5},
                 {11, 6},
                 {12, 7},
                 {12, 8},
                 {11, 9},
                 {5, 10},
                 {10, 10},
                 {6, 11},
                 {9, 11},
                 {7, 12},
                 {8, 12}}};
    }
    if (emblem == "circle") {
        return {Join({Range(6, 9, 3, 3), {{5, 4}, {10, 4}, {4, 5}}, Range(3, 3, 6, 9), {{4, 10}}}),
                Join({{{11, 5}},
                      Range(12, 12, 6, 9),
                      {{11, 10}, {5, 11}, {10, 11}},
                      Range(6, 9, 12, 12)})};
    }
    if (emblem == "square") {
        return {Join({Range(3, 11, 3, 3), Range(3, 3, 4, 11)}),
                Join({Range(12, 12, 3, 12), Range(3, 11, 12, 12)})};
    }
    // Any other emblem, such as "none" for kind 1, gives two empty sets, so no outline is drawn.
    return {};
}

Rgb Ring(int x, int y) {
    // d is the distance to the nearest edge. For example, (2, 2) gives 2, which is red, and (7, 8)
    // gives min(7, 8, 8, 7) = 7, which falls to the purple default. Distances 0 and 1 also reach
    // the default, but the bevel and frame paint over them later.
    const int d = std::min({x, y, 15 - x, 15 - y});
    switch (d) {
        case 2:
            return {213, 43, 43};
        case 3:
            return {213, 128, 43};
        case 4:
            return {213, 213, 43};
        case 5:
            return {43, 213, 43};
        case 6:
            return {43, 43, 213};
        default:
            return {170, 43, 213};
    }
}

// The tile is built in layers: body or rings, then the emblem halves, then the light and dark
// bevel, then the black frame. Each layer overwrites the ones before it, so the order decides the
// colour where layers meet.
QImage ExpectedTile(int kind) {
    QImage img(16, 16, QImage::Format_RGB32);
    // The grey only survives for kind 0. For every other kind, the loop below covers all 256
    // pixels.
    img.fill(qRgb(192, 192, 192));
    if (kind == 0) {
        return img;
    }
    const KindColours& k = kTable[kind];
    auto put = [&img](int x, int y, Rgb c) { img.setPixel(x, y, qRgb(c.r, c.g, c.b)); };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            put(x, y, kind == 1 ? Ring(x, y) : k.body);
        }
    }
    // With raised set (kinds 2 to 4), the upper-left half is light and the lower-right half dark.
    // Kinds 5 to 7 swap the two, so their emblems look sunk.
    auto [upper, lower] = Outline(k.emblem);
    for (auto [x, y] : upper) {
        put(x, y, k.raised ? k.light : k.dark);
    }
    for (auto [x, y] : lower) {
        put(x, y, k.raised ? k.dark : k.light);
    }
    // The light top row stops at x = 13, and the dark column and row are drawn afterwards. So (13,
    // 1) is light while (14, 1) and (1, 14) are dark, as the hand-picked cases check.
    for (auto [x, y] : Join({Range(1, 13, 1, 1), Range(1, 1, 1, 13)})) {
        put(x, y, k.light);
    }
    for (auto [x, y] : Join({Range(14, 14, 1, 14), Range(1, 14, 14, 14)})) {
        put(x, y, k.dark);
    }
    // The frame is drawn last, so every pixel with x or y at 0 or 15 ends up black, whatever the
    // layers below it held.
    for (auto [x, y] : Join({Range(0, 15, 0, 0), Range(0, 15, 15, 15), Range(0, 0, 0, 15),
                             Range(15, 15, 0, 15)})) {
        put(x, y, {0, 0, 0});
    }
    return img;
}

// The first pixel where two pictures differ, for a readable failure.
std::string FirstDifference(const QImage& got, const QImage& want) {
    // On a size mismatch, only the received size is reported.
    if (got.size() != want.size()) {
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height());
    }
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            if (g != w) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(qRed(g)) + "," + std::to_string(qGreen(g)) + "," +
                       std::to_string(qBlue(g)) + ", want " + std::to_string(qRed(w)) + "," +
                       std::to_string(qGreen(w)) + "," + std::to_string(qBlue(w));
            }
        }
    }
    // An empty string means the pictures match, which the tests compare against.
    return "";
}

TEST(Pictures, EveryTileMatchesTheTablesPixelForPixel) {
    // Kind 0 is included, and it must come out as plain grey.
    for (int kind = 0; kind <= 7; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(FirstDifference(ui::qt::pics::Tile(kind), ExpectedTile(kind)), "");
    }
}

// A few pixels read straight off the tables, so that a fault shared by the
// generator and the expected pictures above still shows.
TEST(Pictures, HandPickedPixels) {
    // Each case is worked from the tables. For example, kind 2 at (12, 8) is on the diamond's
    // lower-right half of a raised kind, so it is dark. Kind 5 at (6, 3) is on the circle's upper
    // half of a sunk kind, so it is also dark. Kind 2 at (8, 8) is inside the diamond and shows
    // the body colour.
    struct Case {
        int kind, x, y;
        QRgb colour;
    } cases[] = {
        {1, 0, 7, qRgb(0, 0, 0)},        {1, 14, 1, qRgb(159, 32, 32)},
        {1, 13, 1, qRgb(234, 149, 149)}, {1, 2, 2, qRgb(213, 43, 43)},
        {1, 7, 8, qRgb(170, 43, 213)},   {1, 5, 10, qRgb(43, 213, 43)},
        {2, 7, 3, qRgb(234, 149, 149)},  {2, 12, 8, qRgb(159, 32, 32)},
        {2, 8, 8, qRgb(213, 43, 43)},    {3, 3, 9, qRgb(234, 191, 149)},
        {4, 12, 3, qRgb(155, 155, 36)},  {4, 3, 11, qRgb(234, 234, 149)},
        {5, 6, 3, qRgb(32, 159, 32)},    {5, 9, 12, qRgb(149, 234, 149)},
        {6, 5, 5, qRgb(32, 32, 159)},    {7, 12, 12, qRgb(213, 149, 234)},
        {7, 11, 3, qRgb(128, 32, 159)},  {0, 0, 0, qRgb(192, 192, 192)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::qt::pics::Tile(c.kind).pixel(c.x, c.y), c.colour)
            << "kind " << c.kind << " at " << c.x << "," << c.y;
    }
}

// Each preview shows its kind as it enters the well (the rules' first state),
// its squares as tiles of 16 pixels, centred in the picture and then one
// pixel up and to the left.
TEST(Pictures, EveryPreviewHoldsItsFourTilesOnGrey) {
    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // This relies on Shape returning four offsets for the given state.
        const game::Offset* shape = game::Shape(kind, 1);
        // The bounds start at 0, so the cell at offset (0, 0) always counts in the bounding box.
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            left = std::min(left, shape[i].dx);
            right = std::max(right, shape[i].dx);
            top = std::min(top, shape[i].dy);
            bottom = std::max(bottom, shape[i].dy);
        }
        // x0 is the left pixel of the offset (0, 0) cell. For a shape three cells wide with left =
        // -1, it works out as (96 - 48) / 2 - 1 + 16 = 39.
        const int x0 = (96 - 16 * (right - left + 1)) / 2 - 1 - 16 * left;
        // For a shape two rows high with top = 0, this gives (64 - 32) / 2 - 1 = 15.
        const int y0 = (64 - 16 * (bottom - top + 1)) / 2 - 1 - 16 * top;
        int at[4][2];
        for (int i = 0; i < 4; ++i) {
            at[i][0] = x0 + 16 * shape[i].dx;
            at[i][1] = y0 + 16 * shape[i].dy;
        }
        QImage want(96, 64, QImage::Format_RGB32);
        want.fill(qRgb(192, 192, 192));
        const QImage tile = ExpectedTile(kind);
        for (const auto& p : at) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    want.setPixel(p[0] + x, p[1] + y, tile.pixel(x, y));
                }
            }
        }
        EXPECT_EQ(FirstDifference(ui::qt::pics::Preview(kind), want), "");
    }
}

TEST(Pictures, TheIconIsMadeOfTiles) {
    // The 16-pixel icon must be exactly the kind 1 tile.
    const QImage small = ui::qt::pics::IconImage(16);
    EXPECT_EQ(FirstDifference(small, ExpectedTile(1)), "");
    const QImage big = ui::qt::pics::IconImage(32);
    ASSERT_EQ(big.size(), QSize(32, 32));
    // Only the upper-left 16 by 16 block of the 32-pixel icon is checked against a tile here.
    EXPECT_EQ(FirstDifference(big.copy(0, 0, 16, 16), ExpectedTile(1)), "");
    // Larger sizes are whole-pixel enlargements: every factor x factor block
    // is one pixel of the 32-pixel picture.
    for (int size : {64, 128}) {
        const QImage large = ui::qt::pics::IconImage(size);
        ASSERT_EQ(large.size(), QSize(size, size));
        // The factor is 2 for size 64 and 4 for size 128. Integer division by it maps each block
        // back onto one pixel of the 32-pixel picture.
        const int factor = size / 32;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(large.pixel(x, y), big.pixel(x / factor, y / factor))
                    << "size " << size << " at " << x << "," << y;
            }
        }
    }
    // The program's icon holds each size as drawn here.
    const QIcon icon = ui::qt::pics::ProgramIcon();
    // The list is compared as a whole, so both the sizes and their order must match.
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128)}));
    for (int size : {16, 32, 64, 128}) {
        SCOPED_TRACE("size " + std::to_string(size));
        // The pixmap is converted to the same format as the drawn pictures before the pixel
        // comparison.
        const QImage got = icon.pixmap(size).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(FirstDifference(got, ui::qt::pics::IconImage(size)), "");
    }
}

}  // namespace
