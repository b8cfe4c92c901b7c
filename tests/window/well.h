// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the game's well and labels off a screenshot, at any scale factor:
// a logical pixel of the game covers scale pixels of the screen.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <map>
#include <set>
#include <utility>

namespace wintest {

using Cell = std::pair<int, int>;  // column, row

inline constexpr QRgb kGrey = 0xffc0c0c0;

// Where the green client area of the main window starts within area of the
// screen (the whole screen when area is empty); (-1, -1) when not found.
QPoint ClientOrigin(const QImage& shot, const QRect& area = {});

// The well's picture inside its border, from the client area's origin.
QPoint BoardOrigin(QPoint client, double scale = 1);

// The kind of the tile shown in a cell of the well, from its colours; 0 for
// an empty cell, -1 for something that is no tile.
int KindAt(const QImage& shot, QPoint board, Cell cell, double scale = 1);
std::map<Cell, int> Occupied(const QImage& shot, QPoint board, double scale = 1);
std::set<Cell> Keys(const std::map<Cell, int>& m);

// The cells a piece of each kind takes as it enters the well.
extern const std::map<int, std::set<Cell>> kSpawn;

// The piece a screenshot shows soon after it entered: its kind's cells at
// the spawn, or at most two rows lower, since a fall step (half a second at
// level 0) may come before a busy machine takes the screenshot. The rows it
// has fallen, or -1 when the cells are no such piece.
int RowsBelowSpawn(const std::map<Cell, int>& piece);

// The smallest rectangle holding the dark ink within r; empty when none.
QRect InkBox(const QImage& shot, const QRect& r);
inline int InkWidth(const QImage& shot, const QRect& r) {
    return InkBox(shot, r).width();
}

}  // namespace wintest
