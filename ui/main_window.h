// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The event handlers of the main window frmPulzan. The Qt window only
// forwards its events here; the scripted host calls them in tests.
#pragma once
#include "host/forms.h"
namespace ui::frmPulzan {
void Form_Load();
void Form_Activate();
void Form_KeyDown(int keyCode);
void Form_Resize();
[[noreturn]] void Form_Unload();
void mnuNewGame_Click();
void mnuPause_Click();
void mnuEndGame_Click();
void mnuHighScore_Click();
void mnuOptions_Click();
void mnuExit_Click();
void mnuInstruct_Click();
void mnuAbout_Click();
// Runs the handler of a menu item.
void Click(host::MenuItem item);
}  // namespace ui::frmPulzan
