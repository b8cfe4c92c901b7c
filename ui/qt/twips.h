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

namespace ui::qt {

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

// The free face that stands in for "MS Sans Serif": of the free sans faces
// measured, the one in which every caption of every form fits its box at its
// designed size (Liberation Sans and DejaVu Sans run wider and wrap the
// Instructions' first paragraph onto a fourth line).
inline constexpr const char* kSubstituteFace = "FreeSans";

// "MS Sans Serif" at the given size; else FreeSans; else the platform's sans
// serif, where the labels shrink their text to fit.
inline QFont SansFont(double points, bool bold = false) {
    QFont f(QStringList{QStringLiteral("MS Sans Serif"), QString::fromLatin1(kSubstituteFace)});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace ui::qt
