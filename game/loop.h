// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// The game loop, from the first spawn to the high-score entry.
void PlayGame();
}  // namespace game
