// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform on Qt 6 Widgets: the real clock, the event pump over Qt's
// event loop, the program's directories, the forms of ui/qt, device contexts
// over images, and the wave and music calls over SDL2_mixer.
#pragma once

#include <QImage>
#include <QTimer>
#include <map>
#include <memory>
#include <random>

#include "host/host.h"

class QWidget;

namespace ui {
class MainWindow;
class SplashForm;
class OptionsForm;
class HighScoreForm;
class AboutForm;
class InstructForm;
class Form;
}  // namespace ui

namespace host {

class QtHost : public Host {
  public:
    // Builds the main window, the splash and the pictures, hidden; needs the
    // QApplication. The four dialogs are built the first time they are used.
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Starts the program: loads the splash, whose load step shows it, and
    // queues its activation, the start-up sequence.
    void Start();

    // --- for the forms and the tests ----------------------------------------
    ui::MainWindow& Main() { return *main_; }
    ui::SplashForm& Splash() { return *splash_; }
    ui::OptionsForm& Options();
    ui::HighScoreForm& HighScoreDialog();
    ui::AboutForm& About();
    ui::InstructForm& Instruct();
    QWidget* Widget(Form form);
    bool Loaded(Form form) const;
    // The image behind a device-context handle, or nullptr for handle 0 and
    // unknown handles.
    QImage* Image(DC dc);
    // The picture Next(kind) of the picture bank, kind 0..7 (0 the empty one).
    const QImage& NextPicture(int kind) const;

    // --- Host ---------------------------------------------------------------
    float Timer() override;
    float Rnd() override;
    void Randomize() override;
    void DoEvents() override;
    void WaitForEvents(double maxSeconds) override;
    std::string AppPath() override;
    std::string ConfigDir() override;
    std::string UserDataDir() override;
    [[noreturn]] void End() override;
    void Load(Form form) override;
    void Show(Form form, bool modal) override;
    void Hide(Form form) override;
    std::string Caption(Form form) override;
    void SetCaption(Form form, const std::string& text) override;
    int WindowState(Form form) override;
    void SetLabel(Label label, int index, const std::string& text) override;
    void SetMenuEnabled(MenuItem item, bool enabled) override;
    std::string Text(Control control) override;
    void SetText(Control control, const std::string& text) override;
    int Value(Control control) override;
    void SetValue(Control control, int value) override;
    void SetEnabled(Control control, bool enabled) override;
    void MsgBox(const std::string& text, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title) override;
    void SetNextPicture(int kind) override;
    bool AutoRedraw(Picture picture) override;
    void SetAutoRedraw(Picture picture, bool on) override;
    DC HDC(Picture picture) override;
    void BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) override;
    void SndPlaySound(const std::string& path, unsigned flags) override;
    void MciSendString(const std::string& command) override;

    // Handles as this host gives them out.
    static constexpr DC kTileBase = 1;  // Fandol k is kTileBase + k
    static constexpr DC kBoardDC = 9;
    static constexpr DC kBufferDC = 10;

  private:
    void RunLoadStep(Form form);
    void Place(Form form);
    template <class Dialog>
    Dialog& Built(Dialog*& dialog, Form form);
    QWidget* DialogParent();
    void Reactivate(QWidget* previous);

    std::unique_ptr<ui::MainWindow> main_;
    std::unique_ptr<ui::SplashForm> splash_;
    ui::OptionsForm* options_ = nullptr;  // children of the main window, once built
    ui::HighScoreForm* highScore_ = nullptr;
    ui::AboutForm* about_ = nullptr;
    ui::InstructForm* instruct_ = nullptr;
    std::map<Form, bool> loaded_;
    QImage tiles_[8];
    mutable QImage previews_[8];  // each drawn when first wanted
    QImage buffer_;               // picBoard2, one pixel wider and higher than the board
    std::map<Picture, bool> autoRedraw_;
    std::mt19937 random_;
    QTimer wake_;
    bool splashActivated_ = false;
    long long minuteStart_ = -1;  // the clock's cached local midnight
    long long midnight_ = 0;
};

}  // namespace host
