// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "well.h"

#include <cmath>

namespace wintest {

// Scans row by row from the top, each row left to right, so the first pure green pixel found is
// the topmost and then leftmost one. An area lying wholly outside the screenshot clips to an empty
// rectangle, the loops never run and (-1, -1) comes back.
QPoint ClientOrigin(const QImage& shot, const QRect& area) {
    const QRect r = area.isEmpty() ? shot.rect() : area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (shot.pixel(x, y) == qRgb(0, 255, 0)) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// A client origin that was not found passes through unchanged, so Occupied sees the negative point
// and reads nothing. Example: client (100, 50) at scale 1.5 gives lround(15) = 15 and a board at
// (115, 65).
QPoint BoardOrigin(QPoint client, double scale) {
    if (client.x() < 0) {
        return client;
    }
    // picBoard at (8, 8), its picture inside a border of 2.
    const int inside = static_cast<int>(std::lround(10 * scale));
    return client + QPoint(inside, inside);
}

// Cells are one-based and 16 logical pixels square. Example: cell (3, 2) at scale 1 starts at
// board + (32, 16), and its centre sample is 8 pixels further in each direction.
int KindAt(const QImage& shot, QPoint board, Cell cell, double scale) {
    const int x = board.x() + static_cast<int>(std::lround(16 * scale * (cell.first - 1)));
    const int y = board.y() + static_cast<int>(std::lround(16 * scale * (cell.second - 1)));
    auto at = [&](int dx, int dy) {
        return shot.pixel(x + static_cast<int>(dx * scale), y + static_cast<int>(dy * scale));
    };
    // A cell counts as a tile only when its top-left pixel is black and its centre is not the
    // well's grey; anything else is empty.
    if (at(0, 0) != qRgb(0, 0, 0) || at(8, 8) == kGrey) {
        return 0;
    }
    const QRgb centre = at(8, 8);
    const std::map<QRgb, int> bodies = {
        {qRgb(213, 43, 43), 2}, {qRgb(213, 128, 43), 3}, {qRgb(213, 213, 43), 4},
        {qRgb(43, 213, 43), 5}, {qRgb(43, 43, 213), 6},  {qRgb(170, 43, 213), 7},
    };
    // A painted centre in none of the six body colours is reported as -1, not as empty, so
    // Occupied keeps it.
    auto it = bodies.find(centre);
    if (it == bodies.end()) {
        return -1;
    }
    // Kind 1's centre ring has kind 7's colour; its outer ring is red.
    if (it->second == 7 && at(2, 2) == qRgb(213, 43, 43)) {
        return 1;
    }
    return it->second;
}

// Covers the 10 columns and 18 rows; cells that read as -1 are kept in the map along with real
// kinds.
std::map<Cell, int> Occupied(const QImage& shot, QPoint board, double scale) {
    std::map<Cell, int> out;
    if (board.x() < 0 || board.y() < 0) {
        return out;  // the window is not painted yet
    }
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 18; ++r) {
            if (const int k = KindAt(shot, board, {c, r}, scale); k != 0) {
                out[{c, r}] = k;
            }
        }
    }
    return out;
}

std::set<Cell> Keys(const std::map<Cell, int>& m) {
    std::set<Cell> out;
    for (const auto& [cell, kind] : m) {
        out.insert(cell);
    }
    return out;
}

// Every kind's four cells lie in rows 1 and 2, within columns 4 to 7.
const std::map<int, std::set<Cell>> kSpawn = {
    {1, {{4, 1}, {5, 1}, {6, 1}, {7, 1}}}, {2, {{4, 1}, {4, 2}, {5, 2}, {6, 2}}},
    {3, {{6, 1}, {4, 2}, {5, 2}, {6, 2}}}, {4, {{4, 1}, {5, 1}, {5, 2}, {6, 2}}},
    {5, {{5, 1}, {6, 1}, {4, 2}, {5, 2}}}, {6, {{5, 1}, {4, 2}, {5, 2}, {6, 2}}},
    {7, {{5, 1}, {6, 1}, {5, 2}, {6, 2}}},
};

// The kind comes from the first entry only, and the other entries' kinds are not compared.
// Example: kind 7 read at (5,2), (6,2), (5,3), (6,3) matches its spawn moved down one row, so the
// result is 1.
int RowsBelowSpawn(const std::map<Cell, int>& piece) {
    if (piece.empty() || kSpawn.count(piece.begin()->second) == 0) {
        return -1;
    }
    const std::set<Cell> cells = Keys(piece);
    for (int down = 0; down <= 2; ++down) {
        std::set<Cell> fallen;
        for (const Cell& c : kSpawn.at(piece.begin()->second)) {
            fallen.insert({c.first, c.second + down});
        }
        if (cells == fallen) {
            return down;
        }
    }
    return -1;
}

// A pixel is ink when its grey level is below 110. The bounds start inverted, so when no pixel
// qualifies right stays below left and an empty QRect comes back.
QRect InkBox(const QImage& shot, const QRect& r) {
    const QRect area = r.intersected(shot.rect());
    int left = area.right() + 1, right = area.left() - 1;
    int top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right >= left ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

}  // namespace wintest
