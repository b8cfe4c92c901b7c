// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frm_options.h"

#include "game/game_state.h"
#include "game/options.h"
#include "host/host.h"
#include "host/numeric.h"
#include "store/settings.h"
#include "ui/frm_pulzan.h"

namespace {

constexpr host::Control kLevelBox{host::Form::Options, "txtStartingLevel"};

// The check box of a flag of game::kFlagOptions.
host::Control Box(const game::FlagOption& o) {
    return {host::Form::Options, o.box};
}

}  // namespace

namespace ui::frmPulzan {

void mnuOptions_Click() {
    host::Forms& forms = host::GetForms();
    // The game stays paused after the dialog closes, until the player resumes it.
    if (game::Game.GameRunning != 0) {
        game::Paused = true;
    }
    // The dialog is loaded at its first use; loading places it.
    forms.Load(host::Form::Options);
    forms.SetText(kLevelBox, host::NumberText(game::StartingLevel));
    for (const game::FlagOption& o : game::kFlagOptions) {
        forms.SetValue(Box(o), *o.flag ? host::kChecked : host::kUnchecked);
    }
    forms.Show(host::Form::Options, true);
}

}  // namespace ui::frmPulzan

namespace ui::frmOptions {

void txtStartingLevel_LostFocus() {
    host::Forms& forms = host::GetForms();
    const std::string text = forms.Text(kLevelBox);
    if (!host::IsNumeric(text) || host::Val(text) < 0 || host::Val(text) > 9) {
        forms.MsgBox("Tien qu\u00B4introducir un númberu entre 0 y 9", "Pulzan32");
        forms.SetText(kLevelBox, host::NumberText(game::StartingLevel));
    }
}

void cmdOk_Click() {
    host::Forms& forms = host::GetForms();
    game::StartingLevel = host::Val(forms.Text(kLevelBox));
    // Only the ticked state counts; a greyed box is false.
    for (const game::FlagOption& o : game::kFlagOptions) {
        *o.flag = forms.Value(Box(o)) == host::kChecked;
    }
    store::SaveSettings();
    forms.Hide(host::Form::Options);
}

void Command1_Click() {
    host::GetForms().Hide(host::Form::Options);
}

}  // namespace ui::frmOptions
