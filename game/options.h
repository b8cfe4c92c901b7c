// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The options, kept in the settings file: module data like game_state.h's,
// in a header of their own so that a new option recompiles only the files
// that read or write options.
#pragma once

namespace game {

extern double StartingLevel;
extern bool FillLines;
extern bool PlaySounds;
extern bool HideSplash;

// The check-box options: each flag with its key in the settings file and
// its box in the options dialog. Reading, writing, resetting and showing the
// flags all go through this one list; the starting level, a number in a
// text box, has code of its own.
struct FlagOption {
    const char* key;  // in the settings file, as "True" or "False"
    const char* box;  // the name of its row in the options dialog's layout
    bool* flag;
};
inline constexpr FlagOption kFlagOptions[] = {
    {"Fill Lines", "chkFillLines", &FillLines},
    {"Play Sounds", "chkPlaySounds", &PlaySounds},
    {"Hide Splash", "chkSkipIntro", &HideSplash},
};

// Puts every option back to its state at program start (zero and false).
// game::ResetModule calls it.
void ResetOptions();

}  // namespace game
