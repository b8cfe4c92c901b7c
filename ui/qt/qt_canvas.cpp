// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/qt_canvas.h"

#include <QRect>
#include <algorithm>
#include <cstring>

#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"
#include "ui/qt/pictures.h"

namespace ui::qt {

using host::DC;
using host::Picture;

QtCanvas::QtCanvas(MainWindow& main) : main_(main) {
    for (int k = 0; k < 8; ++k) {
        tiles_[k] = pics::Tile(k);
    }
    autoRedraw_[Picture::Buffer] = true;
}

QImage* QtCanvas::Image(DC dc) {
    if (dc >= kTileBase && dc < kTileBase + 8) {
        return &tiles_[dc - kTileBase];
    }
    if (dc == kBoardDC) {
        return &main_.board->Image();
    }
    if (dc == kBufferDC) {
        // Made at its first use, by the first game: until then nothing
        // reads or draws it. It holds the board image at pixels 1..160 x
        // 1..288.
        if (buffer_.isNull()) {
            buffer_ = QImage(161, 289, QImage::Format_RGB32);
            buffer_.fill(pics::kGrey);
        }
        return &buffer_;
    }
    return nullptr;
}

// At start only the empty preview shows; each piece's is drawn at its first
// spawn, off the start-up's path.
const QImage& QtCanvas::NextPicture(int kind) const {
    QImage& preview = previews_[kind];
    if (preview.isNull()) {
        preview = pics::Preview(kind);
    }
    return preview;
}

void QtCanvas::SetNextPicture(int kind) {
    if (kind >= 1 && kind <= 7) {
        main_.next->SetImage(NextPicture(kind));
    } else {
        main_.next->Clear();  // the empty preview, plain light grey
    }
}

bool QtCanvas::AutoRedraw(Picture picture) {
    auto it = autoRedraw_.find(picture);
    return it != autoRedraw_.end() && it->second;
}

void QtCanvas::SetAutoRedraw(Picture picture, bool on) {
    autoRedraw_[picture] = on;
}

DC QtCanvas::HDC(Picture picture) {
    switch (picture) {
        case Picture::Board:
            return kBoardDC;
        case Picture::Buffer:
            return kBufferDC;
        default: {
            const int k = static_cast<int>(picture);
            return k >= 0 && k < 8 ? static_cast<DC>(kTileBase + k) : DC{0};
        }
    }
}

namespace {

// Copies the w x h block at (fx, fy) of from onto (x, y) of dst, a row at a
// time. When asked to find it, returns the smallest rectangle of dst whose
// pixels changed; else an empty one.
QRect CopyBlock(QImage& dst, int x, int y, const QImage& from, int fx, int fy, int w, int h,
                bool findChange) {
    const auto rowBytes = static_cast<std::size_t>(4 * w);
    const qsizetype dstStride = dst.bytesPerLine();
    const qsizetype fromStride = from.bytesPerLine();
    uchar* d = dst.bits() + y * dstStride + 4 * x;
    const uchar* f = from.constBits() + fy * fromStride + 4 * fx;
    if (!findChange) {
        for (int row = 0; row < h; ++row, d += dstStride, f += fromStride) {
            std::memcpy(d, f, rowBytes);
        }
        return {};
    }
    int left = w, right = -1, top = h, bottom = -1;
    for (int row = 0; row < h; ++row, d += dstStride, f += fromStride) {
        if (std::memcmp(d, f, rowBytes) == 0) {
            continue;
        }
        const auto* a = reinterpret_cast<const QRgb*>(d);
        const auto* b = reinterpret_cast<const QRgb*>(f);
        int first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        int last = w - 1;
        while (a[last] == b[last]) {
            --last;
        }
        std::memcpy(d, f, rowBytes);
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    return right < 0 ? QRect() : QRect(x + left, y + top, right - left + 1, bottom - top + 1);
}

}  // namespace

void QtCanvas::BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) {
    QImage* d = Image(dst);
    QImage* s = Image(src);
    if (d == nullptr || s == nullptr) {
        return;
    }
    // Clip the block to both images.
    if (sx < 0) {
        x -= sx, w += sx, sx = 0;
    }
    if (sy < 0) {
        y -= sy, h += sy, sy = 0;
    }
    if (x < 0) {
        sx -= x, w += x, x = 0;
    }
    if (y < 0) {
        sy -= y, h += y, y = 0;
    }
    w = std::min({w, s->width() - sx, d->width() - x});
    h = std::min({h, s->height() - sy, d->height() - y});
    if (w <= 0 || h <= 0) {
        return;
    }
    // A copy within one picture reads the block as it was before the copy.
    const QImage block = d == s ? s->copy(sx, sy, w, h) : QImage();
    const bool onBoard = dst == kBoardDC;
    const QRect changed = d == s ? CopyBlock(*d, x, y, block, 0, 0, w, h, onBoard)
                                 : CopyBlock(*d, x, y, *s, sx, sy, w, h, onBoard);
    // A copy onto the board shows at once, and repaints only the part whose
    // pixels it changed: most drawing changes a few cells of the well, and a
    // copy that changes nothing repaints nothing.
    if (onBoard && !changed.isEmpty()) {
        const int b = main_.board->BorderWidth();
        main_.board->repaint(changed.translated(b, b));
    }
}

}  // namespace ui::qt
