// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// Sets up a game from the options and runs it; returns when it is over.
void NewGame();
}  // namespace game
