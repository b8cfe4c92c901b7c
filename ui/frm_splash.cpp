// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frm_splash.h"

#include "game/game_state.h"
#include "game/options.h"
#include "host/host.h"
#include "sound/sound.h"
#include "store/settings.h"

namespace ui::frmSplash {

void Form_Activate() {
    host::Runtime& runtime = host::GetRuntime();
    host::Forms& forms = host::GetForms();
    runtime.DoEvents();
    forms.SetCaption(host::Form::Splash, "Pulzan32 - Cargando Opciones");
    store::LoadSettings();
    forms.SetCaption(host::Form::Splash, "Pulzan32 - Cargando Formularios");
    // Every form but the options dialog, each running its load step; the main
    // window's reads the high-score file.
    forms.Load(host::Form::Pics);
    forms.Load(host::Form::HighScore);
    forms.Load(host::Form::About);
    forms.Load(host::Form::Instruct);
    forms.Load(host::Form::Pulzan);
    if (game::PlaySounds) {
        sound::PlaySound("Sound4.wav");
    }
    runtime.DoEvents();
    forms.SetCaption(host::Form::Splash, "Pulzan32 - Carga finada");
    if (game::HideSplash) {
        forms.Hide(host::Form::Splash);
        forms.Show(host::Form::Pulzan, false);
    } else {
        forms.SetEnabled({host::Form::Splash, "cmdOk"}, true);
    }
}

void cmdOk_Click() {
    host::Forms& forms = host::GetForms();
    forms.Hide(host::Form::Splash);
    forms.Show(host::Form::Pulzan, false);
}

}  // namespace ui::frmSplash
