// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The knobs tests have on loading the sound's libraries and on the device's rest, apart
// from the SDL headers (sdl_library.h), so that a test program needs none of
// them.
#pragma once

#include <string>

namespace host::sdl {

// The library name the sound's next load tries instead of SDL2's and
// FluidSynth's ("libSDL2-2.0.so.0", "libfluidsynth.so.3"): both are looked
// for in it. Null restores them. No effect once loaded.
void SetSoundLibraryForTesting(const char* soname);

// The library name the pads' next load tries instead of SDL2's
// ("libSDL2-2.0.so.0"); null restores it. No effect once loaded.
void SetPadLibraryForTesting(const char* soname);

// How long nothing must play before the device rests (is closed), instead
// of the usual two seconds; a negative value restores it.
void SetIdleBeforeRestForTesting(int milliseconds);

// How long after a failed opening of the device the next sound tries
// again, instead of the usual second; a negative value restores it.
void SetRetryAfterFailureForTesting(int milliseconds);

// Waits until a device that a sound has asked for is open or has failed to
// open; returns at once when none is being opened.
void WaitForDeviceForTesting();

// The name of the output that last opened the device: "pulse-own" for the
// server's own output, else SDL's audio driver ("pulseaudio", "pipewire",
// "disk"...); empty before any.
std::string AudioDriverForTesting();

// Whether the sound is held by HoldUntilFirstFrame and FirstFrameShown has
// not been called since.
bool AwaitingFirstFrameForTesting();

}  // namespace host::sdl
