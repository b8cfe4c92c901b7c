// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/pictures.h"

#include <QPainter>
#include <QPixmap>

namespace ui::qt::pics {
namespace {

struct Colours {
    QRgb body, light, dark;
};

// Kind 1 takes its body from the rings; its entry here gives the bevel.
constexpr Colours kColours[8] = {
    {kGrey, kGrey, kGrey},
    {qRgb(213, 43, 43), qRgb(234, 149, 149), qRgb(159, 32, 32)},
    {qRgb(213, 43, 43), qRgb(234, 149, 149), qRgb(159, 32, 32)},
    {qRgb(213, 128, 43), qRgb(234, 191, 149), qRgb(159, 96, 32)},
    {qRgb(213, 213, 43), qRgb(234, 234, 149), qRgb(155, 155, 36)},
    {qRgb(43, 213, 43), qRgb(149, 234, 149), qRgb(32, 159, 32)},
    {qRgb(43, 43, 213), qRgb(149, 149, 234), qRgb(32, 32, 159)},
    {qRgb(170, 43, 213), qRgb(213, 149, 234), qRgb(128, 32, 159)},
};

// The rings of kind 1, by distance to the nearest edge (2 to 7).
constexpr QRgb kRings[8] = {0,
                            0,
                            qRgb(213, 43, 43),
                            qRgb(213, 128, 43),
                            qRgb(213, 213, 43),
                            qRgb(43, 213, 43),
                            qRgb(43, 43, 213),
                            qRgb(170, 43, 213)};

enum class Emblem { None, Diamond, Circle, Square };
struct EmblemOf {
    Emblem shape;
    bool raised;
};
constexpr EmblemOf kEmblems[8] = {
    {Emblem::None, false},    {Emblem::None, false},   {Emblem::Diamond, true},
    {Emblem::Circle, true},   {Emblem::Square, true},  {Emblem::Circle, false},
    {Emblem::Diamond, false}, {Emblem::Square, false},
};

struct Pixel {
    int x, y;
};

// The outline of each emblem, split into its upper-left part and its
// lower-right part.
constexpr Pixel kDiamondUpper[] = {{7, 3}, {8, 3}, {6, 4}, {9, 4}, {5, 5},
                                   {4, 6}, {3, 7}, {3, 8}, {4, 9}};
constexpr Pixel kDiamondLower[] = {{10, 5},  {11, 6}, {12, 7}, {12, 8}, {11, 9}, {5, 10},
                                   {10, 10}, {6, 11}, {9, 11}, {7, 12}, {8, 12}};
constexpr Pixel kCircleUpper[] = {{6, 3}, {7, 3}, {8, 3}, {9, 3}, {5, 4}, {10, 4},
                                  {4, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 10}};
constexpr Pixel kCircleLower[] = {{11, 5}, {12, 6},  {12, 7}, {12, 8}, {12, 9}, {11, 10},
                                  {5, 11}, {10, 11}, {6, 12}, {7, 12}, {8, 12}, {9, 12}};

template <std::size_t N>
void Plot(QImage& img, const Pixel (&pixels)[N], QRgb colour) {
    for (const Pixel& p : pixels) {
        img.setPixel(p.x, p.y, colour);
    }
}

// Where the four tiles of each preview sit.
constexpr Pixel kPreviewTiles[8][4] = {
    {},
    {{15, 23}, {31, 23}, {47, 23}, {63, 23}},
    {{23, 15}, {23, 31}, {39, 31}, {55, 31}},
    {{55, 15}, {23, 31}, {39, 31}, {55, 31}},
    {{23, 15}, {39, 15}, {39, 31}, {55, 31}},
    {{39, 15}, {55, 15}, {23, 31}, {39, 31}},
    {{39, 15}, {23, 31}, {39, 31}, {55, 31}},
    {{31, 15}, {47, 15}, {31, 31}, {47, 31}},
};

void CopyInto(QImage& dst, const QImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx) {
            dst.setPixel(x + sx, y + sy, src.pixel(sx, sy));
        }
    }
}

}  // namespace

QImage Tile(int kind) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(kGrey);
    if (kind < 1 || kind > 7) {
        return img;
    }
    const Colours& c = kColours[kind];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QRgb p;
            if (x == 0 || y == 0 || x == 15 || y == 15) {
                p = qRgb(0, 0, 0);
            } else if ((y == 1 && x <= 13) || (x == 1 && y <= 13)) {
                p = c.light;
            } else if (x == 14 || y == 14) {
                p = c.dark;
            } else if (kind == 1) {
                p = kRings[std::min(std::min(x, y), std::min(15 - x, 15 - y))];
            } else {
                p = c.body;
            }
            img.setPixel(x, y, p);
        }
    }
    const EmblemOf e = kEmblems[kind];
    const QRgb upper = e.raised ? c.light : c.dark;
    const QRgb lower = e.raised ? c.dark : c.light;
    switch (e.shape) {
        case Emblem::Diamond:
            Plot(img, kDiamondUpper, upper);
            Plot(img, kDiamondLower, lower);
            break;
        case Emblem::Circle:
            Plot(img, kCircleUpper, upper);
            Plot(img, kCircleLower, lower);
            break;
        case Emblem::Square:
            for (int i = 3; i <= 11; ++i) {
                img.setPixel(i, 3, upper);
                img.setPixel(3, i, upper);
                img.setPixel(i, 12, lower);
            }
            for (int i = 3; i <= 12; ++i) {
                img.setPixel(12, i, lower);
            }
            break;
        case Emblem::None:
            break;
    }
    return img;
}

QImage Preview(int kind) {
    QImage img(96, 64, QImage::Format_RGB32);
    img.fill(kGrey);
    if (kind < 1 || kind > 7) {
        return img;
    }
    const QImage tile = Tile(kind);
    for (const Pixel& p : kPreviewTiles[kind]) {
        CopyInto(img, tile, p.x, p.y);
    }
    return img;
}

QImage IconImage(int size) {
    if (size <= 16) {
        return Tile(1);
    }
    // Four tiles of four kinds, two by two.
    QImage img(32, 32, QImage::Format_RGB32);
    CopyInto(img, Tile(1), 0, 0);
    CopyInto(img, Tile(3), 16, 0);
    CopyInto(img, Tile(5), 0, 16);
    CopyInto(img, Tile(6), 16, 16);
    const int factor = std::max(1, size / 32);
    return factor == 1 ? img : img.scaled(32 * factor, 32 * factor);  // whole pixels, no smoothing
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64, 128}) {
        icon.addPixmap(QPixmap::fromImage(IconImage(size)));
    }
    return icon;
}

}  // namespace ui::qt::pics
