#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Where the game's start-up time goes: on a private Xvfb, with the settings of
# tools/perf/measure.sh (splash hidden, sounds off), runs in turn, N times
# each (default 21), the game and the window with a menu bar and a line of
# text under tools/perf/startup.cpp, and the step timeline of
# tools/perf/startup_steps.cpp (the game's, its platform's parts and the
# reference's), and prints the medians.
#
#     tools/perf/startup_steps.sh [BUILD_DIR [N]]
#
# BUILD_DIR (default build/release, configured with the benchmarks on, as the
# release preset is) is where it builds pulzan32, pulzan_text_window,
# pulzan_startup and pulzan_startup_steps first; the default build leaves the
# last three out.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/xvfb.sh
source tools/perf/measuring_home.sh
build=$(realpath "${1:-build/release}")
runs=${2:-21}
cmake --build "$build" --target pulzan32 pulzan_text_window pulzan_startup pulzan_startup_steps \
    >/dev/null

tmp=$(mktemp -d /tmp/pulzan-steps-XXXXXX)
cleanup() {
    pulzan_xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
pulzan_xvfb_start "$tmp/xvfb.log"
pulzan_measuring_home "$tmp"

timer=$build/tools/perf/pulzan_startup
steps=$build/tools/perf/pulzan_startup_steps
for ((r = 0; r < runs; r++)); do
    "$timer" Pulzan32 "$build/pulzan32" 2>/dev/null >>"$tmp/game"
    "$timer" Baleru "$build/tools/perf/pulzan_text_window" 2>/dev/null >>"$tmp/text"
    "$steps" 2>/dev/null >>"$tmp/steps"
    "$steps" --parts 2>/dev/null >>"$tmp/parts"
    "$steps" --reference 2>/dev/null >>"$tmp/reference"
done

# The median of each "name value" pair over the lines of a file, in the
# order of its first line.
medians() {
    local name
    awk 'NR == 1 {for (i = 1; i < NF; i += 2) print $i}' "$1" | while read -r name; do
        awk -v k="$name" '{for (i = 1; i < NF; i += 2) if ($i == k) print $(i + 1)}' "$1" | sort -g |
            awk -v k="$name" '{v[NR] = $1}
                END {printf "%s %.2f\n", k, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
    done
}
echo "== the game, start-up to the main window mapped (pulzan_startup)"
medians "$tmp/game"
echo "== the menu-bar-and-text window"
medians "$tmp/text"
echo "== the game's steps"
medians "$tmp/steps"
echo "== the reference's steps"
medians "$tmp/reference"
echo "== the Qt platform's parts"
medians "$tmp/parts"
