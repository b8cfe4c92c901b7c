#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Names each test that ctest skipped, with its reason, from ctest's JUnit
# file (ctest --output-junit FILE):
#     skip_report.sh FILE
# The reason is what the test printed: the text after "SKIPPED: " (the shell
# tests), or the line after GoogleTest's "Skipped" (GTEST_SKIP's message);
# else ctest's own word for the skip. Prints nothing when none was skipped.
set -euo pipefail

awk '
function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
}
function attribute(line, key,    m) {
    if (match(line, key "=\"[^\"]*\"")) return unescape(substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3))
    return ""
}
function finish() {
    if (name != "" && skipped) {
        if (reason == "") reason = word
        lines[++count] = "  " name ": " reason
    }
    name = ""; skipped = 0; reason = ""; word = ""; after_gtest = 0
}
/<testcase / { finish(); name = attribute($0, "name"); skipped = ($0 ~ /status="notrun"/) }
/<skipped / { word = attribute($0, "message") }
/<\/testcase>/ { finish(); next }
name != "" && skipped {
    line = unescape($0)
    sub(/^[ \t]*<system-out>/, "", line)
    sub(/<\/system-out>.*/, "", line)
    if (reason == "" && after_gtest && line ~ /[^ \t]/) { reason = line; after_gtest = 0 }
    if (reason == "" && line ~ /: Skipped$/) after_gtest = 1
    if (reason == "" && match(line, /SKIPPED: /)) reason = substr(line, RSTART + RLENGTH)
}
END {
    finish()
    if (count > 0) print count " test(s) skipped, as this machine cannot run them:"
    for (i = 1; i <= count; i++) print lines[i]
}
' "$1"
