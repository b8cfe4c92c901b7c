// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one knob tests have on loading SDL2_mixer, apart from the SDL headers
// (sdl_library.h), so that a test program needs none of them.
#pragma once

namespace host::sdl {

// The library name the next load tries instead of SDL2_mixer's
// ("libSDL2_mixer-2.0.so.0"); null restores it. No effect once loaded.
void SetMixerLibraryForTesting(const char* soname);

}  // namespace host::sdl
