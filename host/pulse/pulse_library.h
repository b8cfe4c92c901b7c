// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libpulse loaded at run time, at the first output opened, as the game
// loads its other sound libraries only at the first sound: a player who
// keeps sounds off never loads it, and a system without it plays nothing
// and goes on. libpulse's headers give only the types here. Loaded by the
// output's owner (output.h), on its thread.
#pragma once

#include <pulse/pulseaudio.h>

#include "host/pulse/pulse_library_testing.h"

namespace host::pulse {

// Every libpulse function the output calls.
#define PULZAN_PULSE_FUNCTIONS(X)    \
    X(pa_threaded_mainloop_new)      \
    X(pa_threaded_mainloop_free)     \
    X(pa_threaded_mainloop_start)    \
    X(pa_threaded_mainloop_stop)     \
    X(pa_threaded_mainloop_lock)     \
    X(pa_threaded_mainloop_unlock)   \
    X(pa_threaded_mainloop_wait)     \
    X(pa_threaded_mainloop_signal)   \
    X(pa_threaded_mainloop_get_api)  \
    X(pa_context_new)                \
    X(pa_context_unref)              \
    X(pa_context_set_state_callback) \
    X(pa_context_connect)            \
    X(pa_context_disconnect)         \
    X(pa_context_get_state)          \
    X(pa_context_rttime_new)         \
    X(pa_rtclock_now)                \
    X(pa_stream_new)                 \
    X(pa_stream_unref)               \
    X(pa_stream_set_state_callback)  \
    X(pa_stream_set_write_callback)  \
    X(pa_stream_connect_playback)    \
    X(pa_stream_disconnect)          \
    X(pa_stream_get_state)           \
    X(pa_stream_get_buffer_attr)     \
    X(pa_stream_begin_write)         \
    X(pa_stream_cancel_write)        \
    X(pa_stream_write)               \
    X(pa_stream_writable_size)       \
    X(pa_stream_cork)                \
    X(pa_stream_flush)               \
    X(pa_stream_trigger)             \
    X(pa_context_get_server_info)    \
    X(pa_operation_cancel)           \
    X(pa_operation_unref)

#define PULZAN_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
#define PULZAN_PULSE_EACH(name) each(name, #name);

struct Library {
    PULZAN_PULSE_FUNCTIONS(PULZAN_PULSE_MEMBER)
    // Calls each(member, name) for every function above.
    template <typename Each>
    void ForEach(Each each) {
        PULZAN_PULSE_FUNCTIONS(PULZAN_PULSE_EACH)
    }
};

#undef PULZAN_PULSE_EACH
#undef PULZAN_PULSE_MEMBER

// Loads libpulse and resolves every function above. Null when the library
// or one of the functions cannot be found; a later call tries again. Once
// loaded, the library stays for the rest of the process. Prints nothing.
const Library* Load();

}  // namespace host::pulse
