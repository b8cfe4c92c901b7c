// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/cp1252.h"

#include <cstdint>

namespace host {
namespace {

// Code points of the bytes 80..9F; the undefined ones keep their own code.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// Bytes 80..9F go through the table; every other byte is its own code point, since Windows-1252
// agrees with Latin-1 from A0 to FF.
char32_t Decode(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

// Only forms of one to three bytes are built, which covers every value Decode can return, all
// below U+10000. For example, E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// This is the reverse of Decode. Plain ASCII and A0..FF map straight back, and the rest are
// searched in the table. An undefined byte such as 81, which Decode kept as U+0081, therefore
// returns to 81.
char Encode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Reads one UTF-8 sequence at text[i]; returns its length, or 0 when it is
// malformed (bad lead or continuation byte, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t ReadUtf8(std::string_view text, std::size_t i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t n;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before any continuation byte past
    // the end is read.
    if (i + n > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The checks come after the bytes are assembled. For example, C0 80 builds 0, which is below
    // the minimum 0x80 for two bytes, so the overlong form is refused.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return n;
}

}  // namespace

std::string DecodeCp1252(std::string_view bytes) {
    std::string out;
    // Each input byte gives at least one output byte.
    out.reserve(bytes.size());
    for (char b : bytes) {
        AppendUtf8(out, Decode(static_cast<unsigned char>(b)));
    }
    return out;
}

std::string EncodeCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = ReadUtf8(utf8, i, c);
        // Only one byte is skipped, so the next byte starts a fresh read; the continuation bytes
        // of a bad sequence then each fail as a lead and give their own "?".
        if (n == 0) {
            out.push_back('?');
            ++i;
        } else {
            out.push_back(Encode(c));
            i += n;
        }
    }
    return out;
}

}  // namespace host
