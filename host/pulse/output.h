// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own output to the sound server, on the PulseAudio protocol,
// which PulseAudio and PipeWire's pipewire-pulse both serve: one playback
// stream, 44100 Hz, 16-bit stereo, through libpulse's asynchronous API on a
// threaded mainloop (libpulse loaded at the first Open, pulse_library.h).
// The server asks for data when its buffer runs low; each request is
// answered by one call of the owner's fill (and a wake by one more), so the
// process wakes once per request and not more: about 65 times a second
// with the buffers below.
//
// The threading rule: one owner thread (the game's platform thread, never
// the window thread) calls Open, Rest, Wake, Close and Granted;
// CurrentState may be read from any thread and never waits. The fill runs
// on libpulse's mainloop thread only, in the stream's write callback or
// just after a Wake, one call at a time, never while the output rests;
// what it shares with the owner, it guards itself. Every wait of the owner
// on the server is bounded by kServerBound, so a stalled server (stopped,
// swapped out) holds the owner no longer than that; the mainloop's lock,
// which the owner's calls take, is otherwise held only while the fill runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace host::pulse {

// Fills `frames` frames of 16-bit stereo, interleaved, at kRate.
using Fill = void (*)(std::int16_t* stereo, std::size_t frames, void* context);

constexpr int kRate = 44100;

// How long Open waits for the server, at most; Close does not wait on it.
constexpr std::chrono::milliseconds kServerBound{1000};

// The stream's buffer, in frames, and how its data reaches the server.
// The server keeps about `target` frames queued, which a new sound waits
// behind, and asks for more once about `request` frames have played;
// `start` frames must be queued before the stream plays after an underrun.
// 0 for `target` or `request` takes the measured pair for the server found
// (below); kServerChoice for `start`, the server's own.
constexpr std::uint32_t kServerChoice = UINT32_MAX;
struct Buffer {
    std::uint32_t target = 0;
    std::uint32_t request = 0;
    std::uint32_t start = kServerChoice;
    // Asks the server to fit its own latency to `target`
    // (PA_STREAM_ADJUST_LATENCY).
    bool adjust = false;
    // Lets the data reach PulseAudio through shared memory. Off, it goes
    // over the socket: with shared memory the server hands each block back
    // in a message of its own, which wakes the mainloop a second time per
    // request (118 waits a second against 65 with the tune on). libpulse
    // has no setting of its own for one connection, so Open sets
    // PULSE_MEMPOOL_DISABLE for the process, unless it is set already,
    // before libpulse makes its first pool: the user's client.conf stays
    // in force. Once set, it holds for every later Open. PipeWire's
    // pipewire-pulse takes the data over the socket either way.
    bool shareMemory = false;
};

// Sets PULSE_MEMPOOL_DISABLE, unless it is set already (see shareMemory).
// Setting a variable while another thread reads the environment is not
// safe in every C library, so the program calls this at its start, before
// any thread; Open's own call then finds it set and changes nothing.
void KeepDataOnTheSocket();

// PulseAudio asks once per `request`, and queues a little over two
// requests: 1389 frames (31.5 ms) granted for these, 65 requests a second.
constexpr Buffer kPulseAudioBuffer{1024, 683};
// pipewire-pulse asks once a period of its graph, which it sets from the
// target, and grows the target to three requests unless it is more than
// two: 1024 frames (23.2 ms) granted for these, 63 requests a second; 683
// would grow it to 2049 frames, and a sound would come 25 ms later.
constexpr Buffer kPipeWireBuffer{1024, 472};

// Closed: never opened, or closed. Open: playing, the fill called at the
// server's requests. Resting: corked, nothing wakes. Failed: the last Open
// found no library, no server or no stream. Lost: the server went away (it
// was killed or restarted, or it ended the stream) after an Open that
// worked; the owner closes the output and may open it anew later.
enum class State { Closed, Open, Resting, Failed, Lost };

// Connects to the default server (PULSE_SERVER and client.conf, as every
// client of it does), creates the stream on the default sink and starts it,
// `fill` called at once for its first data. Closes any output open before.
// True when the stream plays; false (state Failed) when there is no
// library, no server or no stream within kServerBound. `name` is shown by
// the server's tools.
bool Open(const char* name, Fill fill, void* context, const Buffer& buffer = {});

// Corks the stream and drops what it has queued: the server stops asking,
// and no thread of the output wakes until Wake. The connection stays.
void Rest();

// Uncorks a resting stream and fills it at once, so that a sound starts as
// soon as on an open one.
void Wake();

// Ends the stream, the connection and the mainloop thread; never waits on
// the server. The state becomes Closed.
void Close();

State CurrentState();

// The buffer the server granted, in frames (after a successful Open).
Buffer Granted();

}  // namespace host::pulse
