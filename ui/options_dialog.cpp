// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options_dialog.h"

#include "game/game_state.h"
#include "host/host.h"
#include "host/numeric.h"
#include "store/settings.h"
#include "ui/main_window.h"

namespace frmPulzan {

void mnuOptions_Click() {
    using namespace Pulzan;
    host::Host& h = host::Get();
    // The game stays paused after the dialog closes, until the player resumes it.
    if (Game.GameRunning != 0) {
        Paused = true;
    }
    // The dialog is loaded at its first use; loading places it.
    h.Load(host::Form::Options);
    h.SetText(host::Control::StartingLevel, host::NumberText(StartingLevel));
    h.SetValue(host::Control::FillLines, FillLines ? host::kChecked : host::kUnchecked);
    h.SetValue(host::Control::PlaySounds, PlaySounds ? host::kChecked : host::kUnchecked);
    h.SetValue(host::Control::SkipIntro, HideSplash ? host::kChecked : host::kUnchecked);
    h.Show(host::Form::Options, true);
}

}  // namespace frmPulzan

namespace frmOptions {

void txtStartingLevel_LostFocus() {
    host::Host& h = host::Get();
    const std::string text = h.Text(host::Control::StartingLevel);
    if (!host::IsNumeric(text) || host::Val(text) < 0 || host::Val(text) > 9) {
        h.MsgBox("Tien qu\u00B4introducir un númberu entre 0 y 9", "Pulzan32");
        h.SetText(host::Control::StartingLevel, host::NumberText(Pulzan::StartingLevel));
    }
}

void cmdOk_Click() {
    using namespace Pulzan;
    host::Host& h = host::Get();
    StartingLevel = host::Val(h.Text(host::Control::StartingLevel));
    // Only the ticked state counts; a greyed box is false.
    FillLines = h.Value(host::Control::FillLines) == host::kChecked;
    PlaySounds = h.Value(host::Control::PlaySounds) == host::kChecked;
    HideSplash = h.Value(host::Control::SkipIntro) == host::kChecked;
    SaveSettings();
    h.Hide(host::Form::Options);
}

void Command1_Click() {
    host::Get().Hide(host::Form::Options);
}

}  // namespace frmOptions
