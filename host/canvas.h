// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures the game draws on: device contexts of the tiles, the visible
// well and its off-screen buffer, the block transfer between them, and the
// preview of the next piece.
#pragma once

#include <cstdint>

namespace host {

// A device-context handle as the game keeps it. Handle 0 names nothing: a
// block transfer from or to it draws nothing.
using DC = std::int16_t;

// Picture boxes with a device context: the eight tiles Fandol0..Fandol7 of the
// picture bank, the visible well picBoard and its buffer picBoard2.
enum class Picture { Fandol0 = 0, Fandol7 = 7, Board = 8, Buffer = 9 };
inline constexpr Picture TilePicture(int k) {
    return static_cast<Picture>(k);
}

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The preview picNext takes the picture Next(kind) of the picture bank;
    // kind 0 clears it.
    virtual void SetNextPicture(int kind) = 0;
    virtual bool AutoRedraw(Picture picture) = 0;
    virtual void SetAutoRedraw(Picture picture, bool on) = 0;
    virtual DC HDC(Picture picture) = 0;
    // Copies the w x h block at (sx, sy) of src onto dst at (x, y). Handle 0
    // on either side draws nothing. A copy onto picBoard shows at once.
    virtual void BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) = 0;
};

}  // namespace host
