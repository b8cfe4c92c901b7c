// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/numeric.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Val skips leading blanks and tabs and reads as far as a number goes. D counts as an exponent
// letter ("1d2" is 100). An exponent without digits is ignored ("1e+" is 1). A sign must touch a
// digit ("- 5" is 0). Hex, "inf" and a comma stop the reading. Underflow ("1e-400") gives 0.
TEST(Val, TakesTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},    {" -3.5e1x", -35}, {"abc", 0},     {"", 0},       {"-", 0},
        {".", 0},         {"+7", 7},         {"  \t42", 42}, {"1 2", 1},    {".5", 0.5},
        {"5.", 5},        {"1e", 1},         {"1e+", 1},     {"2E3", 2000}, {"1d2", 100},
        {"-0.25", -0.25}, {"3,7", 3},        {"- 5", 0},     {"0x10", 0},   {"inf", 0},
        {"007", 7},       {"1e-400", 0},     {"T", 0},       {"9", 9},      {"12.5.6", 12.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::Val(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Val, TooLargeGivesTheLargestFiniteNumber) {
    // An overflow clamps to the largest finite value of its sign instead of giving infinity.
    EXPECT_EQ(host::Val("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(host::Val("-1e999"), -std::numeric_limits<double>::max());
}

// Blanks around the number are allowed, and a D exponent is accepted. Any other leftover
// character, or an exponent with no digits, makes the text non-numeric.
TEST(IsNumeric, WholeTextMustBeANumber) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"5", true},    {" 5 ", true},  {"-3.5e1", true}, {".5", true},   {"5.", true},
        {"+0", true},   {"1D2", true},  {"", false},      {" ", false},   {"-", false},
        {".", false},   {"5a", false},  {"a5", false},    {"1e", false},  {"1 2", false},
        {"--1", false}, {"0x1", false}, {"inf", false},   {"1,5", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
    }
}

// Whole numbers print without a point, and -0 prints as "0". Other values use the shortest form,
// with at least two exponent digits ("1e-04").
TEST(NumberText, WholeNumbersPlainOthersShortest) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},        {-0.0, "0"},        {-3, "-3"},
        {2000, "2000"},  {100000, "100000"}, {2147483647, "2147483647"},
        {0.5, "0.5"},    {-35.25, "-35.25"}, {0.1, "0.1"},
        {1e20, "1e+20"}, {0.0001, "1e-04"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::NumberText(c.value), c.text) << c.value;
    }
}

// NumberText must print enough digits that Val gives back the identical double, even the largest
// finite one, which Val would otherwise clamp.
TEST(NumberText, ReadsBackTheSameNumber) {
    for (double v : {1.0 / 3, -2.0 / 7, 123456.789, 1e-300, 6.02e23,
                     std::numeric_limits<double>::max(), 9007199254740993.0}) {
        EXPECT_EQ(host::Val(host::NumberText(v)), v) << host::NumberText(v);
    }
}

}  // namespace
