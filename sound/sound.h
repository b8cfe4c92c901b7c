// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <string>
namespace sound {
// Plays the wave file name of the program directory when sounds are on.
void PlaySound(const std::string& name);
// The music blocks of the game loop, the wait and the unload step.
void StartMusic();
void RestartMusic();
void StopMusic();
// Seconds from now until RestartMusic plays the tune again: the end of its
// length when sounds are on, and midnight once a start has been recorded
// (the clock then falls below it). Infinity when neither can come.
double SecondsToMusicRestart();
}  // namespace sound
