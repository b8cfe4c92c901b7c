// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/dialog_form.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/twips.h"

namespace ui::qt {

DialogForm::DialogForm(QWidget* parent, const FormLayout& layout)
    : QDialog(parent), etch(layout.etch) {
    // A fixed dialog frame with a title bar and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(Px(layout.width), Px(layout.height));
    setFont(SansFont(kFontPoints));
    setSizeGripEnabled(false);
}

void DialogForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        emit hidden();
    }
}

void DialogForm::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void DialogForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter on a button that has the focus presses that button. A button that
    // is not the default passes Enter on to the form, which would press the
    // default button instead; from any other control Enter still does that.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button != nullptr && button->isVisible() && button->isEnabled()) {
        event->accept();
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (const EtchLine& l : etch) {
        const int x = Px(l.x1);
        const int y = Px(l.y1);
        const int w = std::max(1, Px(l.x2) - x);
        const int h = std::max(1, Px(l.y2) - y);
        p.fillRect(x, y, w, h, QColor(l.colour));
    }
}

}  // namespace ui::qt
