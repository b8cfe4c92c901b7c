// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EncodesAndDecodesOneBytePerCharacter) {
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"Naide", "Naide"},
        {"Ñ", "\xD1"},
        {"Puntuación", "Puntuaci\xF3n"},
        {"Introduza´l", "Introduza\xB4l"},
        {"€ – ™ Ÿ", "\x80 \x96 \x99 \x9F"},
        {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},  // undefined bytes
        {"\x7F", "\x7F"},
        {"\xC3\xBF", "\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::EncodeCp1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(host::DecodeCp1252(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(host::EncodeCp1252(host::DecodeCp1252(all)), all);
}

TEST(Cp1252, CharactersItCannotHoldBecomeQuestionMarks) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Ж", "?"},               // Cyrillic
        {"a😀b", "a?b"},           // one character beyond the BMP
        {"\xC2\x80", "?"},        // a C1 control that 1252 replaces by €
        {"x\xFFy", "x?y"},        // not UTF-8 at all
        {"\xC3", "?"},            // cut short
        {"\xE2\x82", "??"},       // cut short: each byte
        {"\xC0\xAF", "??"},       // overlong
        {"\xED\xA0\x80", "???"},  // surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::EncodeCp1252(c.utf8), c.bytes) << c.utf8;
    }
}

}  // namespace
