// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// The fall step: one row down, or landed (NewPieceDue), with its sound.
void MoveDown();
}  // namespace game
