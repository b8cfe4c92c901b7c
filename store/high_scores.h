// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace store {
// The five-entry table in "scores.lst".
void LoadHighScores();
void SaveHighScores();
void CheckHighScore();
}  // namespace store
