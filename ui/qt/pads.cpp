// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/pads.h"

#include "host/directories.h"
#include "host/host.h"
#include "host/keys.h"
#include "ui/frm_pulzan.h"
#include "ui/qt/first_frame.h"
#include "ui/qt/keys.h"
#include "ui/qt/main_window.h"

namespace ui::qt {

void PadPressed(MainWindow& window, int key) {
    // SDL reports pads whatever window is in front: the gate is the keys'.
    if (!GameMayTakeInput(window)) {
        return;
    }
    if (key == host::kKeyF2) {
        // The shortcut of the New Game menu item, which acts only while the
        // item is enabled (no game running), never a key of the game's.
        if (QAction* newGame = window.Action(host::MenuItem::NewGame);
            newGame != nullptr && newGame->isEnabled()) {
            newGame->trigger();
        }
        return;
    }
    ui::frmPulzan::Form_KeyDown(key);
}

PadWatch::PadWatch(MainWindow* window) : QObject(window) {
    AfterFirstFrame(
        [this, window] {
            started_ = true;
            host::sdl::pad::Start([window](int key) { PadPressed(*window, key); },
                                  host::JoinPath(host::GetRuntime().ConfigDir(), kPadMappingsFile));
        },
        window);
}

PadWatch::~PadWatch() {
    if (started_) {
        host::sdl::pad::Stop();
    }
}

}  // namespace ui::qt
