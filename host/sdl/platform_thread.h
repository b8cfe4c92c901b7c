// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform thread: the one owner of SDL and of the mixer's settings.
// Qt-free.
//
// The threading rule, for the sound and the pads alike: every call into SDL
// and FluidSynth, from loading the libraries to the last SDL_QuitSubSystem,
// hints, device open and close, what the mixer plays, mappings, pads opened
// and closed, runs on this thread, as a task posted here; only the mixer's
// Fill runs on SDL's audio thread (mixer.h). Any other thread (the
// window's) only posts tasks and reads what the tasks publish under locks of
// their own that are never held across a call into a library. The queue's
// lock is held only to add or take a task. So a device, a sound server or a
// library that stalls holds this thread alone; the window goes on.
#pragma once

#include <chrono>
#include <functional>

namespace host::sdl::platform {

using Clock = std::chrono::steady_clock;
using Task = std::function<void()>;

// Runs `task` on the platform thread after every task posted before it,
// starting the thread at first need. Returns at once, from any thread; the
// device's callback, on SDL's audio thread, posts too.
void Post(Task task);

// Whoever asks the platform thread to wake at a moment it has computed:
// each has one alarm, which a later setting replaces.
enum class Alarm { Sound, Count };

// On the platform thread only: runs `task` there at `when`, unless the
// alarm is set again or cleared before. The thread sleeps otherwise: it
// wakes only for a task or an alarm.
void SetAlarm(Alarm alarm, Clock::time_point when, Task task);
void ClearAlarm(Alarm alarm);

// Runs what is queued, then `last`, and ends the thread; waits for that up
// to `bound`. True when the thread has ended: a later Post starts a new
// one. False when it has not (it is stuck in a library call that does not
// return): the caller goes on without it. The thread still ends once it
// gets through, and until then a later Post queues its task for it.
bool Stop(Task last, std::chrono::milliseconds bound);

}  // namespace host::sdl::platform
