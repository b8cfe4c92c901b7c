// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's dialogs: the splash, the options, the high scores, About and
// Instructions. Each is built from its layout table and forwards its
// buttons to the form logic (frmSplash, frmOptions) or hides itself. The
// members are the controls that the program or its tests reach by name; any
// other control is found by its row's name in the layouts (ui/qt/layouts.h).
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "ui/qt/dialog_form.h"

namespace ui::qt {

class SplashForm : public DialogForm {
    Q_OBJECT
  public:
    SplashForm();
    // Lets the window system's window and the picture of the form that Qt
    // keeps for repainting go, once hidden; a later show makes them again.
    // Not for use while that window handles an event of its own.
    void ReleaseWindow();
    QPushButton* cmdOk;
};

class OptionsForm : public DialogForm {
    Q_OBJECT
  public:
    explicit OptionsForm(QWidget* parent);
    QLabel* label1;
    QLineEdit* txtStartingLevel;  // its check boxes are found by their rows' names
    QPushButton* cmdOk;
    QPushButton* command1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

class HighScoreForm : public DialogForm {
    Q_OBJECT
  public:
    explicit HighScoreForm(QWidget* parent);
    std::array<QLabel*, 6> lblName{};   // 1..5
    std::array<QLabel*, 6> lblScore{};  // 1..5
    QPushButton* cmdOk;
};

class AboutForm : public DialogForm {
    Q_OBJECT
  public:
    explicit AboutForm(QWidget* parent);
    QPushButton* cmdOk;
};

class InstructForm : public DialogForm {
    Q_OBJECT
  public:
    explicit InstructForm(QWidget* parent);
    QPushButton* cmdOk;
};

}  // namespace ui::qt
