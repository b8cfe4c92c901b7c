// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SDL's libraries loaded at run time, each only once it is needed: SDL2_mixer
// (and SDL2 below it) at the first sound that is really played, so that a
// player who keeps sounds off never loads them and the program starts
// without them and their own dependencies (FluidSynth, ALSA and many more);
// SDL2 alone for the gamepads, once a pad may be there. Both then share the
// one SDL2 and its subsystems. The SDL headers give only the types and
// constants here. Loaded and called on the platform thread alone
// (platform_thread.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "host/sdl/sdl_library_testing.h"

namespace host::sdl {

// The SDL functions both the sound and the pads call.
#define PULZAN_SDL_SHARED_FUNCTIONS(X) \
    X(SDL_SetHint)                     \
    X(SDL_InitSubSystem)               \
    X(SDL_QuitSubSystem)               \
    X(SDL_RWFromConstMem)

// Every SDL and SDL_mixer function the sound code calls. Sound files are
// read by the sound code itself and handed over in memory. Mix_PlayChannel
// is a macro in older SDL_mixer versions, so the function it stands for,
// Mix_PlayChannelTimed, is used instead.
#define PULZAN_SDL_FUNCTIONS(X)    \
    PULZAN_SDL_SHARED_FUNCTIONS(X) \
    X(SDL_TLSCleanup)              \
    X(Mix_Init)                    \
    X(Mix_Quit)                    \
    X(Mix_OpenAudio)               \
    X(Mix_CloseAudio)              \
    X(Mix_AllocateChannels)        \
    X(Mix_Volume)                  \
    X(Mix_SetSoundFonts)           \
    X(Mix_LoadWAV_RW)              \
    X(Mix_FreeChunk)               \
    X(Mix_PlayChannelTimed)        \
    X(Mix_HaltChannel)             \
    X(Mix_ChannelFinished)         \
    X(Mix_Playing)                 \
    X(Mix_LoadMUS_RW)              \
    X(Mix_FreeMusic)               \
    X(Mix_PlayMusic)               \
    X(Mix_HaltMusic)               \
    X(Mix_HookMusicFinished)       \
    X(Mix_PlayingMusic)            \
    X(Mix_VolumeMusic)             \
    X(SDL_GetAudioDeviceStatus)    \
    X(SDL_GetCurrentAudioDriver)   \
    X(Mix_RegisterEffect)

// Every SDL function the pad code calls.
#define PULZAN_SDL_PAD_FUNCTIONS(X)        \
    PULZAN_SDL_SHARED_FUNCTIONS(X)         \
    X(SDL_PollEvent)                       \
    X(SDL_GameControllerAddMappingsFromRW) \
    X(SDL_NumJoysticks)                    \
    X(SDL_IsGameController)                \
    X(SDL_GameControllerOpen)              \
    X(SDL_GameControllerClose)             \
    X(SDL_GameControllerGetJoystick)       \
    X(SDL_JoystickInstanceID)

#define PULZAN_SDL_MEMBER(name) decltype(&::name) name = nullptr;
#define PULZAN_SDL_EACH(name) each(name, #name);

// The sound's functions.
struct Library {
    PULZAN_SDL_FUNCTIONS(PULZAN_SDL_MEMBER)
    // Calls each(member, name) for every function above.
    template <typename Each>
    void ForEach(Each each) {
        PULZAN_SDL_FUNCTIONS(PULZAN_SDL_EACH)
    }
};

// The pads' functions.
struct PadLibrary {
    PULZAN_SDL_PAD_FUNCTIONS(PULZAN_SDL_MEMBER)
    // The pad's device node (SDL 2.24 and later); null where the library is
    // older. The node may still be unknown for a pad (a virtual one).
    decltype(&::SDL_GameControllerPath) SDL_GameControllerPath = nullptr;
    // Calls each(member, name) for every required function above.
    template <typename Each>
    void ForEach(Each each) {
        PULZAN_SDL_PAD_FUNCTIONS(PULZAN_SDL_EACH)
    }
};

#undef PULZAN_SDL_EACH
#undef PULZAN_SDL_MEMBER

// Loads SDL2_mixer and resolves every function above, quiets FluidSynth's
// and ALSA's own messages, and has FluidSynth's OpenMP use one thread for
// work started from the calling thread, which loads the sound font; every
// call does that last for its caller, the library loaded or not. Null
// when the library or one of the functions cannot be found; a later call
// tries again. Once loaded, the library stays for the rest of the process.
// Prints nothing.
const Library* Load();

// Loads SDL2 and resolves the pads' functions. Null when the library or one
// of the required functions cannot be found; a later call tries again. Once
// loaded, the library stays for the rest of the process. Prints nothing.
const PadLibrary* LoadPadLibrary();

}  // namespace host::sdl
