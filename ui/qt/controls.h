// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls of the forms as their layout rows build them: picture boxes,
// labels, buttons, check boxes and text boxes, each named as its row; the
// colours they share; and the look-up of a control by its row's name.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "ui/qt/layouts.h"

namespace ui::qt {

inline const QColor kBlack(0, 0, 0);
inline const QColor kGreyColour(192, 192, 192);

// The window's background colour, text black, and the light and dark of the
// classic bevels; fill paints the background.
void SetColours(QWidget* w, const QColor& background, bool fill);

// A picture box: an image of its own shown 1:1 (whole-pixel scaling on
// high-density screens), optionally inside the classic two-pixel sunken border.
// The picture starts light grey; its image is made at the first call of
// Image(), so that a box never drawn on holds no pixels of its own.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(QWidget* parent, int clientWidth, int clientHeight, bool border);
    QImage& Image();
    const QImage& Image() const;
    // Shows picture, of the box's size, in place of the image.
    void SetImage(const QImage& picture);
    // Makes the picture plain light grey again and lets its image go.
    void Clear();
    int BorderWidth() const { return border_ ? 2 : 0; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    mutable QImage image_;  // null while the picture is plain light grey
    QSize size_;
    bool border_;
};

// Builds the controls of a layout on parent, one per row and in the rows'
// order, each named as its row.
void BuildControls(QWidget* parent, const FormLayout& layout);

// The control built from the row of that name; a table without it is a
// fault of the program, not of its input.
template <class T>
T* Child(QWidget* parent, const char* name) {
    auto* w = parent->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (w == nullptr) {
        qFatal("the layout of %s has no control %s of the kind wanted",
               qPrintable(parent->objectName()), name);
    }
    return w;
}

}  // namespace ui::qt
