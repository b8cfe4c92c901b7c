// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt forms of the game: the main window, the splash, the options dialog,
// and the high-score, About and Instructions dialogs. They draw themselves and
// forward their events to the form logic (frmPulzan, frmSplash, frmOptions);
// the game reaches them only through the platform's forms and canvas
// (QtForms, QtCanvas). Where each control lies and what it says comes from
// the tables of ui/qt/layouts.h.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <array>
#include <span>

#include "host/host.h"
#include "ui/qt/layouts.h"

namespace ui::qt {

// A picture box: an image of its own shown 1:1 (whole-pixel scaling on
// high-density screens), optionally inside the classic two-pixel sunken border.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(QWidget* parent, int clientWidth, int clientHeight, bool border);
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    int BorderWidth() const { return border_ ? 2 : 0; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    bool border_;
};

// Builds the controls of a layout on parent, one per row and in the rows'
// order, each named as its row.
void BuildControls(QWidget* parent, const FormLayout& layout);

// A dialog-like form: no close box unless asked for, Escape does nothing,
// Enter presses the button that has the focus (from any other control the
// default button), and hiding it (not minimising) tells whoever waits on it as a modal form.
class Form : public QDialog {
    Q_OBJECT
  public:
    // Sized, named and captioned as the layout says; the controls are built
    // by BuildControls.
    Form(QWidget* parent, const FormLayout& layout);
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

class SplashForm : public Form {
    Q_OBJECT
  public:
    SplashForm();
    QLabel* image1;
    QLabel* label5;  // "Pulzan32"
    QLabel* label3;  // "Versión 1.00"
    QLabel* label4;  // "Fechu por Quen Ardolay"
    QLabel* label2;  // empty, centred
    QPushButton* cmdOk;
};

class OptionsForm : public Form {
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

class HighScoreForm : public Form {
    Q_OBJECT
  public:
    explicit HighScoreForm(QWidget* parent);
    std::array<QLabel*, 5> label1{};    // "1." .. "5."
    std::array<QLabel*, 6> lblName{};   // 1..5
    std::array<QLabel*, 6> lblScore{};  // 1..5
    QLabel* image1;
    QPushButton* cmdOk;
};

class AboutForm : public Form {
    Q_OBJECT
  public:
    explicit AboutForm(QWidget* parent);
    QLabel *label1, *label2, *label3, *label4;
    QLabel* image1;
    QPushButton* cmdOk;
};

class InstructForm : public Form {
    Q_OBJECT
  public:
    explicit InstructForm(QWidget* parent);
    QLabel *label1, *label2, *label3, *label4, *label5;
    QLabel* image1;
    QPushButton* cmdOk;
};

}  // namespace ui::qt
