// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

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

// The pictures are written row by row through their scan lines: QImage's
// pixel calls check the place and convert the colour at every pixel, and the
// tiles and the icon are all drawn at start-up.
QRgb* Row(QImage& img, int y) {
    return reinterpret_cast<QRgb*>(img.scanLine(y));
}

template <std::size_t N>
void Plot(QImage& img, const Pixel (&pixels)[N], QRgb colour) {
    for (const Pixel& p : pixels) {
        Row(img, p.y)[p.x] = colour;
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

// Both pictures are 32-bit RGB.
void CopyInto(QImage& dst, const QImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        std::copy(from, from + src.width(), Row(dst, y + sy) + x);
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
        QRgb* row = Row(img, y);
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
            row[x] = p;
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
                Row(img, 3)[i] = upper;
                Row(img, i)[3] = upper;
                Row(img, 12)[i] = lower;
            }
            for (int i = 3; i <= 12; ++i) {
                Row(img, i)[12] = lower;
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

namespace {

// Four tiles of four kinds, two by two.
QImage IconImage32() {
    QImage img(32, 32, QImage::Format_RGB32);
    CopyInto(img, Tile(1), 0, 0);
    CopyInto(img, Tile(3), 16, 0);
    CopyInto(img, Tile(5), 0, 16);
    CopyInto(img, Tile(6), 16, 16);
    return img;
}

// Whole pixels, no smoothing: each pixel becomes a square of factor x factor.
// Written directly, as QImage's scaling sets up a painter for it.
QImage Enlarged(const QImage& img32, int size) {
    const int factor = std::max(1, size / 32);
    if (factor == 1) {
        return img32;
    }
    QImage big(32 * factor, 32 * factor, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(img32.constScanLine(y / factor));
        QRgb* row = Row(big, y);
        for (int x = 0; x < big.width(); ++x) {
            row[x] = from[x / factor];
        }
    }
    return big;
}

}  // namespace

QImage IconImage(int size) {
    return size <= 16 ? Tile(1) : Enlarged(IconImage32(), size);
}

QIcon ProgramIcon() {
    // The larger sizes are enlarged from one drawing of the 32-pixel picture.
    const QImage img32 = IconImage32();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Tile(1)));
    for (int size : {32, 64, 128}) {
        icon.addPixmap(QPixmap::fromImage(Enlarged(img32, size)));
    }
    return icon;
}

}  // namespace ui::qt::pics
