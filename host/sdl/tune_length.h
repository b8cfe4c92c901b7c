// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a standard MIDI file plays, read from its bytes: the last event of
// its longest track, its tempo changes followed, before the tune plays: the
// game's replay at the tune's end goes by it.
#pragma once

#include <string_view>

namespace host::sdl {

// Seconds from the tune's start to its last event; negative when the bytes
// are not a MIDI file that can be read to its end.
double TuneSeconds(std::string_view midi);

}  // namespace host::sdl
