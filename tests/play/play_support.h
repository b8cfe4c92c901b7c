// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers for whole scripted games: a fixture with a precise clock, repeating
// scripted events, and a digest of the log that shows what the player sees
// and when.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "host/scripted_host.h"
#include "support/file_helpers.h"
#include "support/scripted_test.h"
#include "support/well_text.h"
#include "ui/frm_pulzan.h"

namespace play_test {

// A game started near second 1000 of the day: the clock is read as a float,
// which there resolves 1/16384 s, so that waits add up exactly enough to be
// compared with a small tolerance.
class PlayTest : public ScriptedTest {
  protected:
    PlayTest() {
        h.now = 1000.0;
        h.timeLimit = h.now + 3600.0;
    }

    // Runs check every step seconds from time on, until it returns true.
    void Every(double time, double step, std::function<bool()> check) {
        auto self = std::make_shared<std::function<void()>>();
        *self = [this, step, check, self_weak = std::weak_ptr<std::function<void()>>(self)] {
            if (!check()) {
                if (auto again = self_weak.lock()) {
                    h.At(h.now + step, *again);
                }
            }
        };
        keep_.push_back(self);
        h.At(time, *self);
    }

    void At(double time, std::function<void()> action) { h.At(time, std::move(action)); }
    void Key(double time, int key) {
        h.At(time, [key] { ui::frmPulzan::Form_KeyDown(key); });
    }
    void Menu(double time, host::MenuItem item) {
        h.At(time, [item] { ui::frmPulzan::Click(item); });
    }

  private:
    std::vector<std::shared_ptr<std::function<void()>>> keep_;
};

// One entry of the digest: what was seen, and when.
struct Seen {
    double time;
    std::string what;
};

// Tiles copied into the buffer go to the buffer's handle; a redraw ends with
// the copy of the buffer onto the board.
inline bool IsTileCopy(const std::string& text) {
    return text.rfind("BitBlt " + std::to_string(host::ScriptedHost::kBufferDC) + " ", 0) == 0;
}
inline bool IsBoardCopy(const std::string& text) {
    return text.rfind("BitBlt " + std::to_string(host::ScriptedHost::kBoardDC) + " ", 0) == 0;
}

// The log from entry `from` on, reduced to what shows: each redraw as
// "Draw n" (n tiles repainted, then the board copied), the preview, the
// score, level and lines labels, captions, messages and music commands, each
// with its time after t0.
inline std::vector<Seen> Digest(const host::ScriptedHost& h, double t0, std::size_t from = 0) {
    std::vector<Seen> out;
    int tiles = 0;
    for (std::size_t i = from; i < h.log.size(); ++i) {
        const std::string& text = h.log[i].text;
        const double t = h.log[i].time - t0;
        if (IsTileCopy(text)) {
            ++tiles;
        } else if (IsBoardCopy(text)) {
            out.push_back({t, "Draw " + std::to_string(tiles)});
            tiles = 0;
        } else if (text.rfind("Next ", 0) == 0 || text.rfind("Label Score", 0) == 0 ||
                   text.rfind("Label Level", 0) == 0 || text.rfind("Label Lines", 0) == 0 ||
                   text.rfind("Caption ", 0) == 0 || text.rfind("MsgBox ", 0) == 0 ||
                   text.rfind("Mci ", 0) == 0) {
            out.push_back({t, text});
        }
    }
    return out;
}

inline std::string ToText(const std::vector<Seen>& seen) {
    std::ostringstream out;
    for (const Seen& s : seen) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%9.3f  ", s.time);
        out << stamp << s.what << "\n";
    }
    return out.str();
}

// True when actual starts with expected, each entry the same text at the
// same time within tol seconds.
inline ::testing::AssertionResult StartsWith(const std::vector<Seen>& actual,
                                             const std::vector<Seen>& expected, double tol = 0.01) {
    bool same = actual.size() >= expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = actual[i].what == expected[i].what &&
               std::fabs(actual[i].time - expected[i].time) <= tol;
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    std::vector<Seen> head(actual.begin(),
                           actual.begin() + std::min(actual.size(), expected.size() + 3));
    return ::testing::AssertionFailure() << "expected the log to start with\n"
                                         << ToText(expected) << "but it starts with\n"
                                         << ToText(head);
}

using well_text::Rows;

// The kinds a game draws, foreseen by a second host seeded at the same clock
// reading: the program reseeds from the clock, so the sequence is known.
struct Foresight {
    explicit Foresight(double now) {
        oracle.now = now;
        oracle.Randomize();
    }
    int Kind() { return static_cast<int>(static_cast<double>(oracle.Rnd()) * 7) + 1; }
    float Rnd() { return oracle.Rnd(); }
    host::ScriptedHost oracle;
};

}  // namespace play_test
