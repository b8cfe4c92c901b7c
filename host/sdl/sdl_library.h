// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SDL's libraries loaded at run time, each only once it is needed: SDL2 and
// FluidSynth for the sound at the first sound that is really played, so
// that a player who keeps sounds off never loads them and the program starts
// without them and their own dependencies (ALSA and many more); SDL2 alone
// for the gamepads, once a pad may be there. Both then share the one SDL2
// and its subsystems. The SDL and FluidSynth headers give only the types and
// constants here. Loaded and called on the platform thread alone
// (platform_thread.h), but for the mixer's Fill (mixer.h).
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include "host/sdl/sdl_library_testing.h"

namespace host::sdl {

// The SDL functions both the sound and the pads call.
#define PULZAN_SDL_SHARED_FUNCTIONS(X) \
    X(SDL_SetHint)                     \
    X(SDL_InitSubSystem)               \
    X(SDL_QuitSubSystem)               \
    X(SDL_RWFromConstMem)

// Every SDL function the sound code calls: to open the device with the
// mixer's callback, and to decode and convert wave files, which the sound
// code reads itself and hands over in memory.
#define PULZAN_SDL_FUNCTIONS(X)    \
    PULZAN_SDL_SHARED_FUNCTIONS(X) \
    X(SDL_TLSCleanup)              \
    X(SDL_OpenAudioDevice)         \
    X(SDL_PauseAudioDevice)        \
    X(SDL_CloseAudioDevice)        \
    X(SDL_GetAudioDeviceStatus)    \
    X(SDL_GetCurrentAudioDriver)   \
    X(SDL_LoadWAV_RW)              \
    X(SDL_FreeWAV)                 \
    X(SDL_BuildAudioCVT)           \
    X(SDL_ConvertAudio)

// Every FluidSynth function the mixer calls, to render the tune.
#define PULZAN_FLUID_FUNCTIONS(X)         \
    X(fluid_set_log_function)             \
    X(new_fluid_settings)                 \
    X(delete_fluid_settings)              \
    X(fluid_settings_setstr)              \
    X(fluid_settings_setnum)              \
    X(new_fluid_synth)                    \
    X(delete_fluid_synth)                 \
    X(fluid_synth_sfload)                 \
    X(fluid_synth_write_float)            \
    X(fluid_synth_all_sounds_off)         \
    X(fluid_synth_get_active_voice_count) \
    X(new_fluid_player)                   \
    X(delete_fluid_player)                \
    X(fluid_player_add_mem)               \
    X(fluid_player_play)                  \
    X(fluid_player_get_status)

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

// FluidSynth's functions.
struct FluidFunctions {
    PULZAN_FLUID_FUNCTIONS(PULZAN_SDL_MEMBER)
    // Calls each(member, name) for every function above.
    template <typename Each>
    void ForEach(Each each) {
        PULZAN_FLUID_FUNCTIONS(PULZAN_SDL_EACH)
    }
};

// The sound's functions.
struct Library {
    PULZAN_SDL_FUNCTIONS(PULZAN_SDL_MEMBER)
    // FluidSynth's, when `hasFluid`: without it the waves still play, and
    // the tune does not.
    FluidFunctions fluid;
    bool hasFluid = false;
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

// Loads SDL2 and FluidSynth and resolves every function above, quiets
// FluidSynth's and ALSA's own messages, and has FluidSynth's OpenMP use one
// thread for work started from the calling thread, which loads the sound
// font; every call does that last for its caller, the library loaded or
// not. Null when SDL2 or one of its functions cannot be found (a later call
// tries again); FluidSynth missing leaves `hasFluid` false. Once loaded, the library stays for the
// rest of the process. Prints nothing.
const Library* Load();

// Loads SDL2 and resolves the pads' functions. Null when the library or one
// of the required functions cannot be found; a later call tries again. Once
// loaded, the library stays for the rest of the process. Prints nothing.
const PadLibrary* LoadPadLibrary();

}  // namespace host::sdl
