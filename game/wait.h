// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace game {
// The program's only timed wait: delay seconds while window events run,
// held while paused. delay is read afresh at every test.
void GameDelay(const double& delay);
}  // namespace game
