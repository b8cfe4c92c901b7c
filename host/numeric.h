// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Conversions between numbers and text, as the settings, the score file and
// the options dialog read and write them.
#pragma once
#include <string>
#include <string_view>

namespace host {
// The leading number of a text: leading blanks skipped, then as much as forms
// a number; 0 when there is none. "12abc" is 12, " -3.5e1x" is -35.
double Val(std::string_view text);
// True when the whole text reads as a number; "", "-", "." and "5a" do not.
bool IsNumeric(std::string_view text);
// The decimal text of a number: whole numbers without a decimal point
// ("0", "-3", "2000"), others in the shortest form that reads back the same.
std::string NumberText(double value);
}  // namespace host
