// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The base of the game's dialogs (the splash, the options, the high scores,
// About and Instructions), built from a layout table.
#pragma once

#include <QDialog>
#include <span>

#include "ui/qt/layouts.h"

namespace ui::qt {

// A dialog-like form: no close box unless asked for, Escape does nothing,
// Enter presses the button that has the focus (from any other control the
// default button), and hiding it (not minimising) tells whoever waits on it as a modal form.
class DialogForm : public QDialog {
    Q_OBJECT
  public:
    // Sized, named and captioned as the layout says; the controls are built
    // by BuildControls.
    DialogForm(QWidget* parent, const FormLayout& layout);
    std::span<const EtchLine> etch;  // drawn on the client area

  signals:
    void hidden();

  protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  public slots:
    void reject() override {}  // neither Escape nor a close box closes it
};

}  // namespace ui::qt
