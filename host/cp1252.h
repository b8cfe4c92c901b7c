// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The files of the game hold Windows-1252 text, one byte per character; the
// program's strings are UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace host {
// Every byte decodes to one character. The five bytes that Windows-1252
// leaves undefined (81, 8D, 8F, 90, 9D) become the control characters with
// the same code, as Windows decodes them, so they survive a round trip.
std::string DecodeCp1252(std::string_view bytes);
// Each character becomes one byte; a character that Windows-1252 cannot hold,
// and each byte of a malformed UTF-8 sequence, becomes "?".
std::string EncodeCp1252(std::string_view utf8);
}  // namespace host
