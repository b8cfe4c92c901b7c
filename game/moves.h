// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// Shift the falling piece one column, when the newly covered cells are free.
void MoveLeft();
void MoveRight();
}  // namespace game
