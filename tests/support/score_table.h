// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The high-score table in memory, entry by entry, for tests to compare.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/game_state.h"

struct Entry {
    std::string name;
    double score;
    bool operator==(const Entry&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Entry& e) {
        return os << e.name << ":" << e.score;
    }
};
using Table = std::vector<Entry>;

// Entries 1..5 of HighNames and HighScores.
inline Table CurrentTable() {
    Table t;
    for (int i = 1; i <= 5; ++i) {
        t.push_back({game::HighNames[i], game::HighScores[i]});
    }
    return t;
}

// Fills entries 1..5 with what the program never writes, so that a load
// that skips an entry shows.
inline void ScrambleTable() {
    for (int i = 1; i <= 5; ++i) {
        game::HighNames[i] = "stale";
        game::HighScores[i] = -1;
    }
}
