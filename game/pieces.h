// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven piece kinds, their rotation states and squares, and the spawn.
#pragma once

namespace game {

struct Offset {
    int dx, dy;  // from the pivot square; a negative dy is above it
};

// The four squares of kind 1..7 in state s, or nullptr when s is not a state
// of that kind (or the kind is not 1..7). The O piece (kind 7) has one shape,
// whatever its state.
const Offset* Shape(int kind, int state);
// The state a rotation turns to, or 0 when the kind does not rotate or state
// is not one of its states.
int NextState(int kind, int state);
// True when one of the four squares of shape lies at offset (dx, dy).
bool HasSquare(const Offset* shape, int dx, int dy);

// Writes CurPiece's four spawn cells; sets GameOver when one was taken.
void PlaceNewPiece();

}  // namespace game
