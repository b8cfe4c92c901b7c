// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/pulse/output.h"

#include <cstdlib>
#include <cstring>

#include <atomic>

#include "host/pulse/pulse_library.h"

namespace host::pulse {
namespace {

constexpr std::uint32_t kFrameBytes = 4;  // two channels of 16 bits

// The owner's: `pa`, `loop`, `fill` and `fillContext` are set before the
// mainloop thread starts and kept until it has ended; `context`, `stream`
// and `granted` change only under the mainloop's lock, under which the
// mainloop thread reads them.
const Library* pa = nullptr;
pa_threaded_mainloop* loop = nullptr;
pa_context* context = nullptr;
pa_stream* stream = nullptr;
Fill fill = nullptr;
void* fillContext = nullptr;
Buffer granted;

// Under the mainloop's lock.
bool resting = false;
bool pastDeadline = false;

std::atomic<State> state{State::Closed};

// Open or resting becomes lost; any other state stays. Under the lock.
void LoseIfPlaying() {
    State expected = State::Open;
    if (!state.compare_exchange_strong(expected, State::Lost)) {
        expected = State::Resting;
        state.compare_exchange_strong(expected, State::Lost);
    }
}

// Lets an operation run on without waiting for its end; null for none (the
// stream or the connection has gone). Under the lock.
void Unref(pa_operation* o) {
    if (o != nullptr) {
        pa->pa_operation_unref(o);
    }
}

// The callbacks below run on the mainloop thread, under its lock.

void OnContextState(pa_context* c, void*) {
    if (!PA_CONTEXT_IS_GOOD(pa->pa_context_get_state(c))) {
        LoseIfPlaying();
    }
    pa->pa_threaded_mainloop_signal(loop, 0);
}

void OnStreamState(pa_stream* s, void*) {
    if (!PA_STREAM_IS_GOOD(pa->pa_stream_get_state(s))) {
        LoseIfPlaying();
    }
    pa->pa_threaded_mainloop_signal(loop, 0);
}

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void*) {
    pastDeadline = true;
    pa->pa_threaded_mainloop_signal(loop, 0);
}

// Fills `bytes` of the stream, in the server's memory where it lends some,
// in as few calls of the fill as the library's blocks allow (one, for any
// request of the buffer above).
void FillAndWrite(pa_stream* s, std::size_t bytes) {
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t n = bytes;
        if (pa->pa_stream_begin_write(s, &data, &n) < 0 || data == nullptr) {
            return;
        }
        n -= n % kFrameBytes;
        if (n == 0) {
            pa->pa_stream_cancel_write(s);
            return;
        }
        fill(static_cast<std::int16_t*>(data), n / kFrameBytes, fillContext);
        if (pa->pa_stream_write(s, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        bytes -= n;
    }
}

// The server asks for more. While resting nothing is written: what it asks
// for then is written at Wake.
void OnWrite(pa_stream* s, std::size_t bytes, void*) {
    if (!resting) {
        FillAndWrite(s, bytes);
    }
}

// Right after Wake, on the mainloop thread: what the server asked for
// while the stream rested.
void OnWake(pa_mainloop_api* api, pa_defer_event* e, void*) {
    api->defer_free(e);
    if (resting || stream == nullptr || pa->pa_stream_get_state(stream) != PA_STREAM_READY) {
        return;
    }
    const std::size_t bytes = pa->pa_stream_writable_size(stream);
    if (bytes != static_cast<std::size_t>(-1)) {
        FillAndWrite(stream, bytes);
    }
    // Plays what is queued now, however little: after a flush
    // pipewire-pulse may ask for less than it waits for before it starts,
    // and would then wait for good.
    Unref(pa->pa_stream_trigger(stream, nullptr, nullptr));
}

// Waits, under the lock, until `done` holds, the connection fails or the
// deadline passes; true in the first case.
template <typename Done, typename Good>
bool WaitFor(Done done, Good good) {
    while (!done()) {
        if (!good() || pastDeadline) {
            return false;
        }
        pa->pa_threaded_mainloop_wait(loop);
    }
    return true;
}

// Whether PipeWire's pipewire-pulse serves the connected context: it names
// itself "PulseAudio (on PipeWire x.y.z)". Asks the server, within the
// deadline; under the lock.
bool PipeWireServes() {
    struct Answer {
        bool done = false;
        bool pipeWire = false;
    } answer;
    pa_operation* o = pa->pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto& a = *static_cast<Answer*>(data);
            a.pipeWire = info != nullptr && info->server_name != nullptr &&
                         std::strstr(info->server_name, "PipeWire") != nullptr;
            a.done = true;
            pa->pa_threaded_mainloop_signal(loop, 0);
        },
        &answer);
    if (o == nullptr) {
        return false;
    }
    WaitFor([&] { return answer.done; },
            [] { return PA_CONTEXT_IS_GOOD(pa->pa_context_get_state(context)); });
    if (!answer.done) {
        pa->pa_operation_cancel(o);  // so that a late answer finds no callback
    }
    pa->pa_operation_unref(o);
    return answer.pipeWire;
}

// Connects context and stream; under the lock.
bool Connect(const char* name, const Buffer& buffer) {
    pa_mainloop_api* api = pa->pa_threaded_mainloop_get_api(loop);
    context = pa->pa_context_new(api, name);
    if (context == nullptr) {
        return false;
    }
    pa->pa_context_set_state_callback(context, OnContextState, nullptr);
    if (pa->pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    pastDeadline = false;
    pa_time_event* deadline = pa->pa_context_rttime_new(
        context, pa->pa_rtclock_now() + static_cast<pa_usec_t>(kServerBound.count()) * 1000,
        OnDeadline, nullptr);
    const auto contextGood = [] { return PA_CONTEXT_IS_GOOD(pa->pa_context_get_state(context)); };
    bool ready =
        WaitFor([] { return pa->pa_context_get_state(context) == PA_CONTEXT_READY; }, contextGood);
    Buffer asked = buffer;
    if (ready && (asked.target == 0 || asked.request == 0)) {
        const Buffer measured = PipeWireServes() ? kPipeWireBuffer : kPulseAudioBuffer;
        asked.target = asked.target == 0 ? measured.target : asked.target;
        asked.request = asked.request == 0 ? measured.request : asked.request;
        ready = PA_CONTEXT_IS_GOOD(pa->pa_context_get_state(context)) && !pastDeadline;
    }
    if (ready) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
        stream = pa->pa_stream_new(context, name, &format, nullptr);
        ready = stream != nullptr;
    }
    if (ready) {
        pa->pa_stream_set_state_callback(stream, OnStreamState, nullptr);
        pa->pa_stream_set_write_callback(stream, OnWrite, nullptr);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = asked.target * kFrameBytes;
        attr.prebuf = asked.start == kServerChoice ? static_cast<std::uint32_t>(-1)
                                                   : asked.start * kFrameBytes;
        attr.minreq = asked.request * kFrameBytes;
        attr.fragsize = static_cast<std::uint32_t>(-1);
        ready =
            pa->pa_stream_connect_playback(
                stream, nullptr, &attr, asked.adjust ? PA_STREAM_ADJUST_LATENCY : PA_STREAM_NOFLAGS,
                nullptr, nullptr) == 0 &&
            WaitFor([] { return pa->pa_stream_get_state(stream) == PA_STREAM_READY; },
                    [&] {
                        return contextGood() && PA_STREAM_IS_GOOD(pa->pa_stream_get_state(stream));
                    });
    }
    api->time_free(deadline);
    if (ready) {
        const pa_buffer_attr* got = pa->pa_stream_get_buffer_attr(stream);
        granted = {got->tlength / kFrameBytes, got->minreq / kFrameBytes,
                   got->prebuf / kFrameBytes};
    }
    return ready;
}

}  // namespace

bool Open(const char* name, Fill f, void* c, const Buffer& buffer) {
    Close();
    if (!buffer.shareMemory) {
        KeepDataOnTheSocket();
    }
    pa = Load();
    if (pa == nullptr) {
        state = State::Failed;
        return false;
    }
    fill = f;
    fillContext = c;
    resting = false;
    loop = pa->pa_threaded_mainloop_new();
    if (loop == nullptr || pa->pa_threaded_mainloop_start(loop) < 0) {
        Close();
        state = State::Failed;
        return false;
    }
    pa->pa_threaded_mainloop_lock(loop);
    const bool ready = Connect(name, buffer);
    if (ready) {
        state = State::Open;
    }
    pa->pa_threaded_mainloop_unlock(loop);
    if (!ready) {
        Close();
        state = State::Failed;
    }
    return ready;
}

void Rest() {
    if (state != State::Open) {
        return;
    }
    pa->pa_threaded_mainloop_lock(loop);
    if (state == State::Open) {
        resting = true;
        Unref(pa->pa_stream_cork(stream, 1, nullptr, nullptr));
        // What is queued would otherwise play before the next sound.
        Unref(pa->pa_stream_flush(stream, nullptr, nullptr));
        state = State::Resting;
    }
    pa->pa_threaded_mainloop_unlock(loop);
}

void Wake() {
    if (state != State::Resting) {
        return;
    }
    pa->pa_threaded_mainloop_lock(loop);
    if (state == State::Resting) {
        resting = false;
        Unref(pa->pa_stream_cork(stream, 0, nullptr, nullptr));
        pa_mainloop_api* api = pa->pa_threaded_mainloop_get_api(loop);
        api->defer_new(api, OnWake, nullptr);
        state = State::Open;
    }
    pa->pa_threaded_mainloop_unlock(loop);
}

void Close() {
    if (loop != nullptr) {
        pa->pa_threaded_mainloop_lock(loop);
        if (stream != nullptr) {
            pa->pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa->pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa->pa_stream_disconnect(stream);
            pa->pa_stream_unref(stream);
            stream = nullptr;
        }
        if (context != nullptr) {
            pa->pa_context_set_state_callback(context, nullptr, nullptr);
            pa->pa_context_disconnect(context);
            pa->pa_context_unref(context);
            context = nullptr;
        }
        pa->pa_threaded_mainloop_unlock(loop);
        pa->pa_threaded_mainloop_stop(loop);
        pa->pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }
    state = State::Closed;
}

void KeepDataOnTheSocket() {
    ::setenv("PULSE_MEMPOOL_DISABLE", "1", 0);
}

State CurrentState() {
    return state.load();
}

Buffer Granted() {
    return granted;
}

}  // namespace host::pulse
