// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SDL2_mixer (and SDL2 below it) loaded at run time, at the first sound that
// is really played: a player who keeps sounds off never loads them, and the
// program starts without them and their own dependencies (FluidSynth, ALSA
// and many more). The SDL headers give only the types and constants here.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "host/sdl/sdl_library_testing.h"

namespace host::sdl {

// Every SDL and SDL_mixer function the sound code calls. Sound files are
// read by the sound code itself and handed over in memory. Mix_PlayChannel
// is a macro in older SDL_mixer versions, so the function it stands for,
// Mix_PlayChannelTimed, is used instead.
#define PULZAN_SDL_FUNCTIONS(X) \
    X(SDL_SetHint)              \
    X(SDL_InitSubSystem)        \
    X(SDL_QuitSubSystem)        \
    X(SDL_TLSCleanup)           \
    X(SDL_RWFromConstMem)       \
    X(Mix_Init)                 \
    X(Mix_Quit)                 \
    X(Mix_OpenAudio)            \
    X(Mix_CloseAudio)           \
    X(Mix_AllocateChannels)     \
    X(Mix_Volume)               \
    X(Mix_SetSoundFonts)        \
    X(Mix_LoadWAV_RW)           \
    X(Mix_FreeChunk)            \
    X(Mix_PlayChannelTimed)     \
    X(Mix_HaltChannel)          \
    X(Mix_ChannelFinished)      \
    X(Mix_Playing)              \
    X(Mix_LoadMUS_RW)           \
    X(Mix_FreeMusic)            \
    X(Mix_PlayMusic)            \
    X(Mix_HaltMusic)            \
    X(Mix_HookMusicFinished)    \
    X(Mix_PlayingMusic)         \
    X(Mix_VolumeMusic)

struct Library {
#define PULZAN_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    PULZAN_SDL_FUNCTIONS(PULZAN_SDL_MEMBER)
#undef PULZAN_SDL_MEMBER
};

// Loads SDL2_mixer and resolves every function above, quiets FluidSynth's
// and ALSA's own messages, and has FluidSynth's OpenMP use one thread for
// work started from the calling thread, which loads the sound font; every
// call does that last for its caller, the library loaded or not. Null
// when the library or one of the functions cannot be found; a later call
// tries again. Once loaded, the library stays for the rest of the process.
// Prints nothing.
const Library* Load();

}  // namespace host::sdl
