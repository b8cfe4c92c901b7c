// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture bank of the game, built at run time: the eight 16 x 16 tiles
// Fandol0..Fandol7, the seven 96 x 64 previews Next(1)..Next(7), and the
// program's icon made from the tiles.
#pragma once

#include <QIcon>
#include <QImage>

namespace ui::qt::pics {

// The light grey of the empty tile, the buffer and the empty preview.
inline constexpr QRgb kGrey = qRgb(192, 192, 192);

// Tile of kind 0..7; kind 0 is the plain empty tile.
QImage Tile(int kind);
// Preview of kind 1..7: the four tiles of the piece as it enters the well,
// on light grey.
QImage Preview(int kind);
// The program's icon picture, size x size pixels (16 or 32; other sizes are
// scaled from the 32-pixel picture by whole pixels).
QImage IconImage(int size);
QIcon ProgramIcon();

}  // namespace ui::qt::pics
