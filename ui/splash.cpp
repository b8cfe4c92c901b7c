// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/splash.h"

#include "game/game_state.h"
#include "host/host.h"
#include "sound/sound.h"
#include "store/settings.h"

namespace frmSplash {

void Form_Activate() {
    host::Host& h = host::Get();
    h.DoEvents();
    h.SetCaption(host::Form::Splash, "Pulzan32 - Cargando Opciones");
    Pulzan::LoadSettings();
    h.SetCaption(host::Form::Splash, "Pulzan32 - Cargando Formularios");
    // Every form but the options dialog, each running its load step; the main
    // window's reads the high-score file.
    h.Load(host::Form::Pics);
    h.Load(host::Form::HighScore);
    h.Load(host::Form::About);
    h.Load(host::Form::Instruct);
    h.Load(host::Form::Pulzan);
    if (Pulzan::PlaySounds) {
        Pulzan::PlaySound("Sound4.wav");
    }
    h.DoEvents();
    h.SetCaption(host::Form::Splash, "Pulzan32 - Carga finada");
    if (Pulzan::HideSplash) {
        h.Hide(host::Form::Splash);
        h.Show(host::Form::Pulzan, false);
    } else {
        h.SetEnabled(host::Control::SplashOk, true);
    }
}

void cmdOk_Click() {
    host::Host& h = host::Get();
    h.Hide(host::Form::Splash);
    h.Show(host::Form::Pulzan, false);
}

}  // namespace frmSplash
