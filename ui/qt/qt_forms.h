// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's forms on Qt Widgets: the main window and the splash, built at
// start, and the four dialogs, built at their first use; where each window
// is placed; the labels, menus, controls and modal boxes the game reads and
// writes.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "host/forms.h"

class QWidget;

namespace ui::qt {

class MainWindow;
class SplashForm;
class OptionsForm;
class HighScoreForm;
class AboutForm;
class InstructForm;

class QtForms : public host::Forms {
  public:
    // Builds the main window and the splash, hidden; needs the QApplication.
    QtForms();
    ~QtForms() override;
    QtForms(const QtForms&) = delete;
    QtForms& operator=(const QtForms&) = delete;

    // Starts the program: loads the splash, whose load step shows it, and
    // queues its activation, the start-up sequence; `started`, when given,
    // is called once that sequence has run.
    void Start(std::function<void()> started = {});

    // --- for the pictures and the tests -------------------------------------
    MainWindow& Main() { return *main_; }
    SplashForm& Splash() { return *splash_; }
    OptionsForm& Options();
    HighScoreForm& HighScoreDialog();
    AboutForm& About();
    InstructForm& Instruct();
    QWidget* Widget(host::Form form);
    bool Loaded(host::Form form) const;

    // --- Forms --------------------------------------------------------------
    void Load(host::Form form) override;
    void Show(host::Form form, bool modal) override;
    void Hide(host::Form form) override;
    std::string Caption(host::Form form) override;
    void SetCaption(host::Form form, const std::string& text) override;
    int WindowState(host::Form form) override;
    void SetLabel(host::Label label, int index, const std::string& text) override;
    void SetMenuEnabled(host::MenuItem item, bool enabled) override;
    std::string Text(host::Control control) override;
    void SetText(host::Control control, const std::string& text) override;
    int Value(host::Control control) override;
    void SetValue(host::Control control, int value) override;
    void SetEnabled(host::Control control, bool enabled) override;
    void MsgBox(const std::string& text, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title) override;

  private:
    void RunLoadStep(host::Form form);
    void Place(host::Form form);
    template <class Dialog>
    Dialog& Built(Dialog*& dialog, host::Form form);
    // The widget a control of the game was built on, by its row's name, its
    // form loaded first; a name its layout lacks stops the program (a fault
    // of the program, not of its input).
    template <class T>
    T* ControlWidget(host::Control control);
    QWidget* DialogParent();
    void Reactivate(QWidget* previous);

    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<SplashForm> splash_;
    OptionsForm* options_ = nullptr;  // children of the main window, once built
    HighScoreForm* highScore_ = nullptr;
    AboutForm* about_ = nullptr;
    InstructForm* instruct_ = nullptr;
    std::map<host::Form, bool> loaded_;
    bool splashActivated_ = false;
    std::function<void()> started_;
};

}  // namespace ui::qt
