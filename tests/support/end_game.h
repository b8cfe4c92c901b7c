// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A game's end as the high-score table sees it.
#pragma once

#include <string>

#include "game/game_state.h"
#include "host/scripted_host.h"
#include "store/high_scores.h"

// Ends a game with score; the input box answers name.
inline void EndGameWith(host::ScriptedHost& h, int score, const std::string& name) {
    game::Game.Score = score;
    h.onInputBox = [name](const std::string&, const std::string&) { return name; };
    store::CheckHighScore();
}
