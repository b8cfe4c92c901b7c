// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "game/game_state.h"
#include "game/options.h"
#include "host/host.h"

namespace sound {

namespace {

constexpr double kMusicLength = 150;  // seconds after which the tune is played again
constexpr double kDay = 86400;        // the clock's seconds from midnight to midnight

// A file beside the program, joined as plain text (at the root, with two
// separators in a row); "" without a program directory, never a path in the
// root directory.
std::string BesideProgram(const std::string& dir, const std::string& name) {
    return dir.empty() ? std::string() : dir + "/" + name;
}

// The tune's path as the music commands carry it: quoted when the program
// directory holds a blank, so that the command keeps the path in one piece.
// Without a program directory the path is empty and the commands fail.
std::string TunePath() {
    const std::string dir = host::GetRuntime().AppPath();
    const std::string path = BesideProgram(dir, "Pulzan32.mid");
    return dir.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
}

}  // namespace

void PlaySound(const std::string& name) {
    // A sound that cannot be played must never stop the game.
    try {
        if (!game::PlaySounds) {
            return;
        }
        // Without a program directory the path is empty: the default sound.
        host::GetAudio().SndPlaySound(BesideProgram(host::GetRuntime().AppPath(), name),
                                      host::kSndAsync);
    } catch (const std::exception&) {
    }
}

void StartMusic() {
    if (!game::PlaySounds) {
        return;
    }
    host::Audio& audio = host::GetAudio();
    const std::string path = TunePath();
    audio.MciSendString("open " + path);
    audio.MciSendString("play " + path);
    game::MusicStart = host::GetRuntime().Timer();
}

void RestartMusic() {
    // Again when it has played its length, and at once when the clock has
    // passed midnight (the clock is then below the start), sounds on or not.
    host::Runtime& runtime = host::GetRuntime();
    const float since = runtime.Timer() - game::MusicStart;
    if ((game::PlaySounds && since >= kMusicLength) || since < 0) {
        host::GetAudio().MciSendString("play " + TunePath());
        game::MusicStart = runtime.Timer();
    }
}

double SecondsToMusicRestart() {
    const double now = host::GetRuntime().Timer();
    double due = std::numeric_limits<double>::infinity();
    if (game::PlaySounds) {
        due = static_cast<double>(game::MusicStart) + kMusicLength - now;
    }
    if (game::MusicStart > 0) {
        // At least a moment: the float clock may read a whole day just
        // before it wraps.
        due = std::min(due, std::max(kDay - now, 0.001));
    }
    return std::max(due, 0.0);
}

void StopMusic() {
    if (!game::PlaySounds) {
        return;
    }
    host::GetAudio().MciSendString("close " + TunePath());
}

}  // namespace sound
