// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/keys.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include "host/keys.h"
#include "ui/frm_pulzan.h"

namespace ui::qt {

// Arrows and Clear have codes of their own; digits and letters are counted from the first code of
// their run, and anything else gives 0.
int WindowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    switch (qtKey) {
        case Qt::Key_Clear:
            return host::kKeyClear;
        case Qt::Key_Left:
            return host::kKeyLeft;
        case Qt::Key_Up:
            return host::kKeyUp;
        case Qt::Key_Right:
            return host::kKeyRight;
        case Qt::Key_Down:
            return host::kKeyDown;
        default:
            break;
    }
    // Key_0 to Key_9 run in order, so the offset is the digit; Key_7 with the keypad modifier
    // gives kKeyNumpad0 + 7, without it kKey0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const int digit = qtKey - Qt::Key_0;
        return ((modifiers & Qt::KeypadModifier) ? host::kKeyNumpad0 : host::kKey0) + digit;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Key_C gives kKeyA + 2.
        return host::kKeyA + (qtKey - Qt::Key_A);
    }
    return 0;
}

bool GameMayTakeInput(const QMainWindow& window, const QWidget* target) {
    // A press delivered to a widget of another top-level window is refused, even while the main
    // window is active.
    if (target != nullptr && target->window() != &window) {
        return false;  // a menu's or a dialog's
    }
    return window.isActiveWindow() && QApplication::activePopupWidget() == nullptr;
}

bool IsMenuAccessKey(const QMainWindow& window, const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) {
        return false;
    }
    // mnemonic() takes the &-marked letter of each menu title, so "&Archivu" yields A; only the
    // sequence's first key is compared.
    for (const QAction* menu : window.menuBar()->actions()) {
        const QKeySequence access = QKeySequence::mnemonic(menu->text());
        if (!access.isEmpty() && access[0].key() == key.key()) {
            return true;
        }
    }
    return false;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = WindowsKeyCode(key->key(), key->modifiers());
    auto* target = qobject_cast<QWidget*>(watched);
    // Keys without a code, non-widget receivers, presses the game may not take, and menu access
    // keys are passed on unfiltered.
    if (code == 0 || target == nullptr || !GameMayTakeInput(*window_, target) ||
        IsMenuAccessKey(*window_, *key)) {
        return false;
    }
    // Taken here, so that the key reaches the game once and moves no focus.
    ui::frmPulzan::Form_KeyDown(code);
    return true;
}

}  // namespace ui::qt
