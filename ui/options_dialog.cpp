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
    host::Forms& forms = host::GetForms();
    // The game stays paused after the dialog closes, until the player resumes it.
    if (Game.GameRunning != 0) {
        Paused = true;
    }
    // The dialog is loaded at its first use; loading places it.
    forms.Load(host::Form::Options);
    forms.SetText(host::Control::StartingLevel, host::NumberText(StartingLevel));
    forms.SetValue(host::Control::FillLines, FillLines ? host::kChecked : host::kUnchecked);
    forms.SetValue(host::Control::PlaySounds, PlaySounds ? host::kChecked : host::kUnchecked);
    forms.SetValue(host::Control::SkipIntro, HideSplash ? host::kChecked : host::kUnchecked);
    forms.Show(host::Form::Options, true);
}

}  // namespace frmPulzan

namespace frmOptions {

void txtStartingLevel_LostFocus() {
    host::Forms& forms = host::GetForms();
    const std::string text = forms.Text(host::Control::StartingLevel);
    if (!host::IsNumeric(text) || host::Val(text) < 0 || host::Val(text) > 9) {
        forms.MsgBox("Tien qu\u00B4introducir un númberu entre 0 y 9", "Pulzan32");
        forms.SetText(host::Control::StartingLevel, host::NumberText(Pulzan::StartingLevel));
    }
}

void cmdOk_Click() {
    using namespace Pulzan;
    host::Forms& forms = host::GetForms();
    StartingLevel = host::Val(forms.Text(host::Control::StartingLevel));
    // Only the ticked state counts; a greyed box is false.
    FillLines = forms.Value(host::Control::FillLines) == host::kChecked;
    PlaySounds = forms.Value(host::Control::PlaySounds) == host::kChecked;
    HideSplash = forms.Value(host::Control::SkipIntro) == host::kChecked;
    SaveSettings();
    forms.Hide(host::Form::Options);
}

void Command1_Click() {
    host::GetForms().Hide(host::Form::Options);
}

}  // namespace frmOptions
