// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window frmPulzan: the well, the preview, the score, lines and
// level, and the menus. It forwards its events to the form logic
// (ui/main_window.h); its keys reach the game through ui/qt/keys.h.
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

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::array<QAction*, 8> actions_{};
    QObject* keyFilter_ = nullptr;
};

}  // namespace ui::qt
