// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace host {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the number that starts at text[0]: an optional sign, digits
// with at most one decimal point (at least one digit in all), then an
// optional exponent (E or D, optional sign, at least one digit). 0 when no
// number starts there. An exponent without digits is not part of the number.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// Converts a text that NumberLength accepted in full. from_chars knows
// neither a leading "+" nor the exponent letter D, and it ignores the C
// locale, so a toolkit that sets a locale with a decimal comma changes
// nothing here.
double Convert(std::string_view number) {
    std::string clean;
    clean.reserve(number.size());
    bool negative = false;
    std::size_t i = 0;
    if (number[0] == '+' || number[0] == '-') {
        negative = number[0] == '-';
        i = 1;
    }
    for (; i < number.size(); ++i) {
        const char c = number[i];
        clean.push_back(c == 'd' || c == 'D' ? 'e' : c);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large gives the largest number, too small gives 0: a finite
        // value always reads back from its own text.
        std::size_t e = clean.find('e');
        const bool tiny = e != std::string::npos && e + 1 < clean.size() && clean[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

}  // namespace

double Val(std::string_view text) {
    const std::string_view rest = SkipBlanks(text);
    const std::size_t length = NumberLength(rest);
    return length == 0 ? 0.0 : Convert(rest.substr(0, length));
}

bool IsNumeric(std::string_view text) {
    std::string_view rest = SkipBlanks(text);
    while (!rest.empty() && IsBlank(rest.back())) {
        rest.remove_suffix(1);
    }
    return !rest.empty() && NumberLength(rest) == rest.size();
}

std::string NumberText(double value) {
    if (value == 0) {
        return "0";  // also for -0
    }
    char buf[400];
    std::to_chars_result result;
    // Whole numbers that an integer type would hold print as plain digits;
    // the shortest form would write 100000 as "1e+05".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    } else {
        result = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, result.ptr);
}

}  // namespace host
