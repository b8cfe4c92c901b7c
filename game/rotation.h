// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// Turn the falling piece to its next state about its pivot, when it fits.
void RotatePiece();
}  // namespace game
