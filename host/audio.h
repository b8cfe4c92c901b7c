// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound calls: a wave played in the background, and the commands that
// open, play and close the tune.
#pragma once

#include <string>

namespace host {

// Flags of the wave call: play in the background and return at once.
inline constexpr unsigned kSndAsync = 1;

class Audio {
  public:
    virtual ~Audio() = default;

    // Plays a wave file in the background, cutting off the one still
    // playing; a file that cannot be played gives the default sound.
    virtual void SndPlaySound(const std::string& path, unsigned flags) = 0;
    // "open ", "play " or "close " followed by the tune's path. A failing
    // or unknown command changes nothing.
    virtual void MciSendString(const std::string& command) = 0;
};

}  // namespace host
