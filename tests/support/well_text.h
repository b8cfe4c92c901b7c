// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The well as text, '.' for an empty cell and '1'..'7' for a kind, so that
// boards compare with readable failures.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"

namespace well_text {

inline std::string Row(int r, const game::GameState& g = game::Game) {
    std::string out;
    for (int c = 1; c <= game::kColumns; ++c) {
        const int v = g.Board[c][r];
        out += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    return out;
}

// Rows 1..18.
inline std::vector<std::string> Rows(const game::GameState& g = game::Game) {
    std::vector<std::string> out;
    for (int r = 1; r <= game::kRows; ++r) {
        out.push_back(Row(r, g));
    }
    return out;
}

}  // namespace well_text
