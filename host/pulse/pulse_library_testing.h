// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tests' knob on loading libpulse, apart from libpulse's headers
// (pulse_library.h), so that a test program needs none of them.
#pragma once

namespace host::pulse {

// The library name the next Open loads instead of libpulse's
// ("libpulse.so.0"); null restores it. Forgets the library loaded before,
// so it takes effect at once; only while no output is open.
void SetLibraryForTesting(const char* soname);

}  // namespace host::pulse
