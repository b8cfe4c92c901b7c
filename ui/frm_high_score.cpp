// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frm_high_score.h"

#include "game/game_state.h"
#include "host/host.h"
#include "host/numeric.h"

namespace ui {

// The table is read from index 1 to 5, so HighNames and HighScores need at least six elements, and
// index 0 is never shown.
void ShowHighScores() {
    host::Forms& forms = host::GetForms();
    for (int i = 1; i <= 5; ++i) {
        forms.SetLabel(host::Label::HighName, i, game::HighNames[i]);
        forms.SetLabel(host::Label::HighScore, i, host::NumberText(game::HighScores[i]));
    }
    forms.Show(host::Form::HighScore, true);
}

}  // namespace ui
