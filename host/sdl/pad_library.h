// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SDL2 itself loaded at run time for the gamepads, only once a pad may be
// there: a player without one never loads it for that. The sound loads SDL2
// through SDL2_mixer; both then share the one library and its subsystems.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Every SDL function the pad code needs.
#define PULZAN_SDL_PAD_FUNCTIONS(X)        \
    X(SDL_SetHint)                         \
    X(SDL_InitSubSystem)                   \
    X(SDL_QuitSubSystem)                   \
    X(SDL_PollEvent)                       \
    X(SDL_RWFromConstMem)                  \
    X(SDL_GameControllerAddMappingsFromRW) \
    X(SDL_NumJoysticks)                    \
    X(SDL_IsGameController)                \
    X(SDL_GameControllerOpen)              \
    X(SDL_GameControllerClose)             \
    X(SDL_GameControllerGetJoystick)       \
    X(SDL_JoystickInstanceID)

struct PadLibrary {
#define PULZAN_SDL_PAD_MEMBER(name) decltype(&::name) name = nullptr;
    PULZAN_SDL_PAD_FUNCTIONS(PULZAN_SDL_PAD_MEMBER)
#undef PULZAN_SDL_PAD_MEMBER
    // The pad's device node (SDL 2.24 and later); null where the library is
    // older. The node may still be unknown for a pad (a virtual one).
    decltype(&::SDL_GameControllerPath) SDL_GameControllerPath = nullptr;
};

// Loads SDL2 and resolves the functions above. Null when the library or one
// of the required functions cannot be found; a later call tries again. Once
// loaded, the library stays for the rest of the process. Prints nothing.
const PadLibrary* LoadPadLibrary();

}  // namespace host::sdl
