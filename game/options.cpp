// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/options.h"

namespace game {

double StartingLevel;
bool FillLines;
bool PlaySounds;
bool HideSplash;

void ResetOptions() {
    StartingLevel = 0;
    for (const FlagOption& o : kFlagOptions) {
        *o.flag = false;
    }
}

}  // namespace game
