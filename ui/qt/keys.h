// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Input to the game from the keyboard, in one place: which Qt key is which
// game key code, when the game may take a press, and the filter that hands
// the main window's keys to the game. Another source of presses (a pad, say)
// asks GameMayTakeInput and calls ui::frmPulzan::Form_KeyDown the same way.
#pragma once

#include <QKeyEvent>
#include <QMainWindow>
#include <QObject>
#include <Qt>

namespace ui::qt {

// The key code (host/keys.h) of a Qt key as the main window reports it to
// the game, or 0 for a key it does not report.
int WindowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// Whether a press may go to the game now: the main window is the active
// window, with no menu open over it and no dialog of its own in front.
// target, where the press was delivered to a widget, must lie in the main
// window; a source with no widget of its own (a pad, say) passes none.
bool GameMayTakeInput(const QMainWindow& window, const QWidget* target = nullptr);

// Alt (without Ctrl) with the access letter of a menu of the window's menu
// bar: the platform's, never the game's.
bool IsMenuAccessKey(const QMainWindow& window, const QKeyEvent& key);

// The main window sees every key first, whatever control has the focus, and
// reports it to the game by its key code, whatever Shift, Ctrl or Alt is held
// with it. The platform keeps these combinations for itself, and they never
// reach the game:
// - Alt with the access letter of a menu of the menu bar (Alt+A "&Archivu",
//   Alt+G "&Gabitu") opens that menu;
// - the menu shortcuts F1, F2 and F4 choose their items (the toolkit takes
//   them as shortcuts before any key press is delivered);
// - F10, Alt+F4, Alt+Space and every other key without a game key code pass
//   by untouched, so whatever the platform does with them stays as it is;
// - keys pressed while a menu is open or a dialog is active are theirs.
// Installed on the whole application by the main window.
class KeyPreview : public QObject {
  public:
    KeyPreview(QObject* parent, QMainWindow* window) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMainWindow* window_;
};

}  // namespace ui::qt
