// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The event handlers of the main window frmPulzan. The Qt window only
// forwards its events here; the scripted host calls them in tests.
//
// A game runs inside the handler of "Nuevu Xuegu", and its waits run the
// event loop, so every other handler here may be called from inside that
// game. A handler therefore never calls back into the loop: it acts on the
// well at once (a move, a turn) or sets a flag (Paused, Dropping, GameOver)
// that the wait and the loop read when it returns.
#pragma once
#include "host/forms.h"
namespace ui::frmPulzan {
void Form_Load();
void Form_Activate();
// A press for the game, by its key code (host/keys.h), from any input source.
// Acts on the well or sets a flag only; see above.
void Form_KeyDown(int keyCode);
void Form_Resize();
// Ends the program; while a score waits to be saved, it ends once that save
// is made instead, and returns at once.
void Form_Unload();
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
