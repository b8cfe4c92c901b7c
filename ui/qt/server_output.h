// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hands the game's own output to the sound server (host/pulse) to the sound
// layer (host/sdl/audio.h), which cannot include it itself: the two
// platform folders stay apart, and the program puts them together here.
// Called at the program's start, before any thread: the output's data is
// kept on the socket from then on (host::pulse::KeepDataOnTheSocket), which
// sets a variable of the environment.
#pragma once

#include "host/pulse/output.h"
#include "host/sdl/audio.h"

namespace ui::qt {

inline void UseTheServersOwnOutput() {
    host::pulse::KeepDataOnTheSocket();
    host::sdl::UseServerOutput({
        // The buffer measured for the server found: PulseAudio's or
        // pipewire-pulse's (output.h).
        [](host::sdl::ServerOutput::Fill fill, void* context) {
            return host::pulse::Open("Pulzan32", fill, context);
        },
        host::pulse::Rest,
        host::pulse::Wake,
        host::pulse::Close,
        [] { return host::pulse::CurrentState() == host::pulse::State::Lost; },
    });
}

}  // namespace ui::qt
