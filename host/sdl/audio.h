// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Real sound for the game, mixed by the game's own mixer (mixer.h) and
// played through an SDL audio device: the wave call and the music command
// strings, as free functions and as the platform's audio. Qt-free.
// Each call only posts its work to the platform thread (platform_thread.h),
// which alone calls the sound libraries, and returns at once: reading and
// decoding the files, loading the libraries, opening and closing the device
// and loading the tune never hold the caller.
//
// Nothing here reports a failure: a sound that cannot be played is dropped
// (a wave file that cannot be read gives the default sound instead), and a
// music command that cannot be carried out changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/audio.h"
#include "host/sdl/mixer.h"

namespace host::sdl {

// The wave call: starts the wave file at once and returns; a sound still
// playing is cut off by the next one (one channel).
void PlayWave(const std::string& path);

// "open ", "play " or "close " followed by the tune's path, the path in double
// quotes when it holds a blank (any quote within it is part of the path).
// Open loads the tune once for the run, in the background; close stops it
// and keeps it loaded. Unknown or failing commands change nothing.
void SendMusicCommand(const std::string& cmd);

// Holds the loading of the sound libraries and the device's opening, which
// compete with the window's first frame for the processor, until
// FirstFrameShown, or for two seconds at most. Sounds asked for meanwhile
// play once the device is open, as they would while it opens. Called before
// any sound.
void HoldUntilFirstFrame();

// Ends the hold shortly after: the window's first frame is out.
void FirstFrameShown();

// Closes the audio device if it was opened and frees what was kept, on the
// platform thread, and waits for that about a second at most: a stalled
// sound server or library never keeps the program from ending. Safe to
// call always; a later sound starts afresh.
void Shutdown();

// The sound server's own output, which the program hands in before any
// sound (ui/qt/server_output.h puts host/pulse here): where a server on the
// PulseAudio protocol answers at its socket and the player has named no SDL
// driver (SDL_AUDIODRIVER), the mix goes through it, and SDL's audio is not
// started; elsewhere, and without one handed in, through SDL's device. Its
// calls are made on the platform thread only, as its threading rule asks;
// `fill` runs on the output's own thread.
struct ServerOutput {
    using Fill = void (*)(std::int16_t* stereo, std::size_t frames, void* context);
    bool (*open)(Fill fill, void* context);  // connects and plays; false when it cannot
    void (*rest)();                          // corks: nothing wakes until wake
    void (*wake)();                          // uncorks and fills at once
    void (*close)();                         // never waits on the server
    bool (*lost)();                          // the server went away since the open
};
void UseServerOutput(const ServerOutput& output);

// The platform's audio over the calls above.
class SdlAudio : public Audio {
  public:
    void SndPlaySound(const std::string& path, unsigned flags) override {
        (void)flags;  // always in the background
        PlayWave(path);
    }
    void MciSendString(const std::string& command) override { SendMusicCommand(command); }
};

}  // namespace host::sdl
