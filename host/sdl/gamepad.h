// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Gamepads through SDL's game-controller API, as a source of presses like
// the keyboard. Frugal: while no pad is there, SDL is not even loaded, and
// the only thing watched is the input device directory (one inotify watch,
// which wakes the program only when a device comes or goes). Once a pad
// may be there, SDL is loaded and its game-controller subsystem started;
// each pad is then read when its own device node has something to say, and
// polled only where SDL names no node for it (a virtual pad). The watching
// and the listener run on the thread of the Qt event loop; everything that
// calls SDL runs on the platform thread (platform_thread.h), so that a slow
// SDL or a long mappings file never holds the window. Reports no failure:
// a pad that cannot be read simply gives no presses.
#pragma once

#include <functional>
#include <string>

namespace host::sdl::pad {

// Called with the key code (host/keys.h) a press stands for, as the table
// of pad_bindings.h gives it: once at each press, and again while a control
// that repeats is held, at the pace of a held key; a later press ends the
// repeat.
using Listener = std::function<void(int key)>;

// Starts watching for pads; presses go to listener. mappingsFile names a
// file of extra mappings in SDL's own text format, read when SDL starts if
// it is a regular file of reasonable size; a missing or bad one changes
// nothing. Needs the Qt event loop's thread. A second call restarts.
// Returns without waiting for SDL.
void Start(Listener listener, const std::string& mappingsFile);

// Stops watching, closes the pads and SDL's game-controller subsystem.
void Stop();

// What is being watched now, for tests.
struct Watching {
    bool directory = false;  // the device directory (or its parent, while it is missing)
    bool sdl = false;  // SDL loaded and its game-controller subsystem started (as last reported)
    int pads = 0;      // pads open
    int nodes = 0;     // pads read on their own device node
    bool polling = false;    // the poll of pads without a node
    bool settling = false;   // the short poll after a device came or went
    bool repeating = false;  // a held direction repeating
    long pumps = 0;          // times SDL's events were read and the reading taken in
    long nodeWakes = 0;      // times a pad's device node woke the watch
};
Watching Watched();

// For tests: the device directory and the sysfs class directory read
// instead of /dev/input and /sys/class/input (null restores them), and the
// repeat's delay and interval and the settle time after a device change in
// milliseconds (negative restores them). Take effect at the next Start.
void SetDirectoriesForTesting(const char* devices, const char* sysfs);
void SetTimingForTesting(int repeatDelay, int repeatInterval, int settle);

// For tests of the device-node path without SDL: reports a pad, as SDL
// does once it has opened one, with the device node SDL names for it (""
// for none). The watch then treats it as a real pad's: its node, when it
// lies in the device directory, is opened and woken on; otherwise the pad is
// polled. Needs a Start; the report is taken in the event loop.
void AddPadForTesting(int id, const std::string& node);

}  // namespace host::sdl::pad
