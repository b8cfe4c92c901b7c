// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace store {
// The five-entry table in "scores.lst".
void LoadHighScores();
void SaveHighScores();
void CheckHighScore();
// True while a save of the table waits for another running copy of the game
// to let go of it. The window answers meanwhile; a request to end the
// program then goes through EndWhenSaved, so that the entry is written first.
bool SaveWaiting();
// Ends the program as soon as the waiting save has been made.
void EndWhenSaved();
}  // namespace store
