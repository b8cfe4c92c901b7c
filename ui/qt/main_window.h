// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window frmPulzan: the well, the preview, the score, lines and
// level, and the menus. It forwards its events to the form logic
// (ui/frm_pulzan.h); its keys reach the game through ui/qt/keys.h.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <array>

#include "host/host.h"
#include "ui/qt/controls.h"

namespace ui::qt {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow();
    ~MainWindow() override;

    PictureBox* board = nullptr;  // picBoard
    PictureBox* next = nullptr;   // picNext
    QLabel* label1 = nullptr;     // "Prósima pieza:"
    QLabel* label2 = nullptr;     // "Puntuación:"
    QLabel* label5 = nullptr;     // "Llínias:"
    QLabel* label3 = nullptr;     // "Nivel:"
    QLabel* lblScore = nullptr;
    QLabel* lblLines = nullptr;
    QLabel* lblLevel = nullptr;
    QWidget* client = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* Action(host::MenuItem item) { return actions_[static_cast<int>(item)]; }

    // Shows a score, lines or level (value is lblScore, lblLines or lblLevel)
    // and keeps what a screen reader reads up to date: each value is read
    // with its caption, the well describes all three, and a level reached in
    // a game is told at once.
    void ShowValue(QLabel* value, const QString& text);

  signals:
    // Each news told to a screen reader at once, in the words it carries.
    void announced(const QString& words);

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void NameValues();
    QString DescriptionText() const;

    std::array<QAction*, 8> actions_{};
    bool describing_ = false;  // a description of the well is on its way
    QObject* keyFilter_ = nullptr;
};

}  // namespace ui::qt
