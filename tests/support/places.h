// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where this build's programs and data lie, for the tests that run or read
// them. Each test program that uses some of them links a small file that the
// build writes with their values (pulzan_test_places in tests/CMakeLists.txt):
// a clone elsewhere changes only that file, so every other file of the tests
// is the same compile in every clone and a shared compiler cache serves it.
#pragma once

namespace places {

// The game's sound files and tune in the source tree (data/).
extern const char kDataDir[];
// The source tree and the build tree.
extern const char kSourceDir[];
extern const char kBuildDir[];
// The programs the tests start.
extern const char kGame[];         // pulzan32
extern const char kGrab[];         // pulzan_grab: a window's picture
extern const char kClose[];        // pulzan_close, or "" when not built
extern const char kWestonSeat[];   // weston's keyboard module, or ""
extern const char kLoadProbe[];    // audio_load_probe
extern const char kSlowLibrary[];  // audio_slow_library
extern const char kSoundsTool[];   // pulzan_sounds
extern const char kSaveLoop[];     // pulzan_save_loop
extern const char kSignalSave[];   // pulzan_signal_save

}  // namespace places
