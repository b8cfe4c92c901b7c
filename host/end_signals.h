// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The signals that ask the program to end: SIGTERM (a logout or a shutdown),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal closed). Left to
// their default action they would kill the program at once, losing an entry
// the player has confirmed while its save waits for another copy of the
// game. Caught, each only writes a byte into a pipe; the window thread reads
// the pipe in its event loop and ends the program as a close of the window
// does. A signal that comes during a save is read after it, so the save is
// never cut short.
//
// The pipe is this file's alone: the handler writes it (from whatever thread
// the signal lands on; write is safe in a handler), the window thread reads
// it.
#pragma once

namespace host {

// Catches the three signals (the pipe is made once for the whole run).
// Returns the pipe's read
// end, which is readable once a signal has come, or -1 when no pipe could be
// made: the signals then keep their default action.
int CatchEndSignals();

// Gives the three signals their default action again (for a run that
// outlives its window, as a test's).
void ReleaseEndSignals();

// Empties the pipe without waiting; true when a signal had come since the
// last call.
bool TakeEndSignal();

}  // namespace host
