// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What each control of a pad does, in one table: the key it stands for and
// whether it repeats while held, as a held key does. The pad code reads
// presses through this table alone, and the tests walk it, so a control
// bound here plays, and one left out does nothing.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/keys.h"

namespace host::sdl::pad {

// The left stick, counted as the direction it is pushed furthest in, past
// a dead zone.
enum class Stick { Left, Right, Up, Down };

struct Binding {
    const char* name;  // for the tests' messages
    // Either one of SDL's game-controller buttons, or (button invalid) the
    // left stick pushed toward `stick`.
    SDL_GameControllerButton button;
    Stick stick;
    int key;  // host/keys.h; kKeyF2 is the New Game menu item's shortcut
    bool repeats;
};

inline constexpr SDL_GameControllerButton kStick = SDL_CONTROLLER_BUTTON_INVALID;

inline constexpr Binding kBindings[] = {
    {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, kKeyLeft, true},
    {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, kKeyRight, true},
    {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, {}, kKeyUp, false},
    {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, kKeyDown, true},
    {"south button", SDL_CONTROLLER_BUTTON_A, {}, kKeyUp, false},
    {"east button", SDL_CONTROLLER_BUTTON_B, {}, kKeyUp, false},
    {"start", SDL_CONTROLLER_BUTTON_START, {}, kKeyP, false},
    {"back", SDL_CONTROLLER_BUTTON_BACK, {}, kKeyF2, false},
    {"stick left", kStick, Stick::Left, kKeyLeft, true},
    {"stick right", kStick, Stick::Right, kKeyRight, true},
    {"stick up", kStick, Stick::Up, kKeyUp, false},
    {"stick down", kStick, Stick::Down, kKeyDown, true},
};

// The binding of a button, or of the stick pushed one way; null for a
// control that does nothing.
inline const Binding* BindingOf(SDL_GameControllerButton button,
                                std::optional<Stick> stick = std::nullopt) {
    for (const Binding& b : kBindings) {
        if (b.button == button && (button != kStick || (stick && b.stick == *stick))) {
            return &b;
        }
    }
    return nullptr;
}

}  // namespace host::sdl::pad
