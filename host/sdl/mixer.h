// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own mixer: one wave at a time over the tune, which FluidSynth
// renders from its MIDI bytes, both turned down to kMixLevel (audio.h) and
// summed with saturation. Qt-free, and free of any audio output: whatever
// plays the sound pulls the mix from Fill, at 44100 Hz, 16-bit signed, two
// channels interleaved.
//
// The threading rule: Fill runs on the output's own thread (SDL's audio
// thread today); everything else runs on the platform thread
// (platform_thread.h). They meet under one lock, which the platform thread
// holds only to hand over a wave or to start or stop the tune, never while
// it reads a file or loads the sound font; so Fill waits for nothing but
// that short lock, allocates nothing and reads no file. Fill posts nothing
// either: the output asks TakeFinished after it and tells the platform
// thread itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::sdl {

struct Library;

// The level the waves and the tune are mixed at, out of the mixer's full
// 128: a wave's samples sound at 80/128 of their value in its file. The
// loudest wave peaks at 0.8 of full scale and the tune's loudest bar at
// 0.63, which at full level add up past full scale and clip (a click).
// Both are turned down alike, so that a player hears the same balance, to
// 5/8: at most 0.9 of full scale together.
inline constexpr int kMixLevel = 80;

namespace mixer {

inline constexpr int kRate = 44100;

// A wave in the mix's format: stereo frames, interleaved.
using Wave = std::vector<std::int16_t>;

// Mixes the next `frames` frames into `stereo` (2 * frames samples),
// overwriting it: silence when nothing plays.
void Fill(std::int16_t* stereo, std::size_t frames);

// How many times Fill has run since Reset: a count that stands still while
// an open output is no longer asked for sound.
unsigned Filled();

// True once after a wave or the tune has ended by itself, in a Fill since
// the last call: the output tells the platform thread then.
bool TakeFinished();

// Everything below: on the platform thread.

// Starts `wave` from its beginning, cutting off the one playing; it must
// stay alive until StopWave, the next PlayWave or the end of its sound.
void PlayWave(const Wave* wave);
void StopWave();
bool WavePlaying();

// Creates the synthesizer and loads the General MIDI sound font at `font`
// into it (none when empty: the tune is then silent), unless it is there.
// Slow (the font is megabytes); done outside the mixer's lock. False when
// FluidSynth is not there or the synthesizer cannot be made.
bool StartSynth(const Library& lib, const std::string& font);
bool HasSynth();

// Starts the tune in `midi` (a standard MIDI file's bytes) from its
// beginning, once; the synthesizer must be there. Timed by the samples
// Fill renders, so no timer thread runs.
bool StartTune(const std::string& midi);
// Stops the tune and silences its notes at once.
void StopTune();
// The tune's player is still going through its events (its last notes may
// ring on after it stops).
bool TunePlaying();

// Stops everything, frees the synthesizer, and starts the count afresh;
// the output must be closed.
void Reset();

// Only for Fill's count: starts it afresh for a newly opened output.
void ResetCount();

// For measuring programs: called at the end of every Fill, on the output's
// thread, with what it has just filled; null for none. From any thread.
using Listener = void (*)(const std::int16_t* stereo, std::size_t frames);
void SetListenerForTesting(Listener listener);

}  // namespace mixer
}  // namespace host::sdl
