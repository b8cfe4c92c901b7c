// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's pictures on Qt: the tiles and the buffer as images in memory,
// the visible well and the preview as widgets of the main window, the
// device-context handles that name them, and the block transfer.
#pragma once

#include <QImage>
#include <map>

#include "host/canvas.h"

namespace ui::qt {

class MainWindow;

class QtCanvas : public host::Canvas {
  public:
    // Draws the tiles and previews; the board and the preview are the main
    // window's.
    explicit QtCanvas(MainWindow& main);

    // The image behind a device-context handle, or nullptr for handle 0 and
    // unknown handles.
    QImage* Image(host::DC dc);
    // The picture Next(kind) of the picture bank, kind 0..7 (0 the empty one).
    const QImage& NextPicture(int kind) const;

    // --- Canvas -------------------------------------------------------------
    void SetNextPicture(int kind) override;
    bool AutoRedraw(host::Picture picture) override;
    void SetAutoRedraw(host::Picture picture, bool on) override;
    host::DC HDC(host::Picture picture) override;
    void BitBlt(host::DC dst, int x, int y, int w, int h, host::DC src, int sx, int sy) override;

    // Handles as this canvas gives them out.
    static constexpr host::DC kTileBase = 1;  // Fandol k is kTileBase + k
    static constexpr host::DC kBoardDC = 9;
    static constexpr host::DC kBufferDC = 10;

  private:
    MainWindow& main_;
    QImage tiles_[8];
    mutable QImage previews_[8];  // each drawn when first wanted
    QImage buffer_;               // picBoard2, one pixel wider and higher than the board; made
                                  // at its first use
    std::map<host::Picture, bool> autoRedraw_;
};

}  // namespace ui::qt
