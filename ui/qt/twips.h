// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Places and sizes of the forms are kept in twips, as they were designed;
// 15 twips make one logical pixel.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>
#include <cmath>

namespace ui {

inline constexpr double kTwipsPerPixel = 15.0;

inline int Px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline QRect TwipRect(double left, double top, double width, double height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

inline void Place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipRect(left, top, width, height));
}

// "MS Sans Serif" at the given size, or the platform's sans serif at that
// size where the old face is missing.
inline QFont SansFont(double points, bool bold = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace ui
