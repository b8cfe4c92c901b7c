// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's windows as the game sees them: forms loaded, shown and hidden,
// their captions and window states, the labels, menus and controls the
// program reads and writes, and the modal message and input boxes.
#pragma once

#include <string>

namespace host {

enum class Form { Pulzan, Splash, Pics, Options, HighScore, About, Instruct };

// Window states of a form.
inline constexpr int kNormal = 0;
inline constexpr int kMinimised = 1;
inline constexpr int kMaximised = 2;

enum class MenuItem { NewGame, Pause, EndGame, HighScore, Options, Exit, Instruct, About };

// Labels whose captions the program writes. The indexed ones take an index:
// HighName and HighScore 1..5 (frmHighScore); the others ignore it.
enum class Label { Score, Level, Lines, HighName, HighScore };

// A control of a form that the program reads or writes, by the name of its
// row in the form's layout: the options' level box "txtStartingLevel" and
// their check boxes, the splash's "cmdOk".
struct Control {
    Form form;
    const char* name;
};

// Check box values.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

class Forms {
  public:
    virtual ~Forms() = default;

    // Loads a form without showing it; runs its load step the first time only.
    virtual void Load(Form form) = 0;
    // Shows a form; modal shows return when the form is hidden again.
    virtual void Show(Form form, bool modal) = 0;
    virtual void Hide(Form form) = 0;
    virtual std::string Caption(Form form) = 0;
    virtual void SetCaption(Form form, const std::string& text) = 0;
    virtual int WindowState(Form form) = 0;

    virtual void SetLabel(Label label, int index, const std::string& text) = 0;
    virtual void SetMenuEnabled(MenuItem item, bool enabled) = 0;
    // Text boxes (txtStartingLevel) read and written.
    virtual std::string Text(Control control) = 0;
    virtual void SetText(Control control, const std::string& text) = 0;
    // Check boxes: kUnchecked, kChecked or kGrayed.
    virtual int Value(Control control) = 0;
    virtual void SetValue(Control control, int value) = 0;
    // Buttons (the splash's cmdOk).
    virtual void SetEnabled(Control control, bool enabled) = 0;

    // A message with an OK button alone; returns when it is closed.
    virtual void MsgBox(const std::string& text, const std::string& title) = 0;
    // A prompt with an empty text field; the typed text, or "" when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace host
