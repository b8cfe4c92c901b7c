#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The compiler launcher of the test programs with a precompiled header, put
# before the build's other launchers (ccache last):
#     pch_ccache.sh COMMAND... (e.g. ccache c++ ... -o FILE -c SOURCE)
# ccache caches a file compiled with a precompiled header only when told to
# overlook the macros of the header's making and the time of day (no source
# uses __DATE__ or __TIME__). It hashes the header into the key of every such
# file, and these headers are 150 to 250 MB: a second of each cache hit. So
# when the compile makes a precompiled header (-o FILE.gch), this writes
# FILE.gch.sum, a checksum of what it made (not of its name, which holds the
# clone's place), and ccache hashes that instead.
# The checksum goes before the compile starts and comes back only after it
# succeeded, so that no checksum stands for a header other than its own.
set -uo pipefail
# shellcheck source=tools/compile_output.sh
source "$(dirname "${BASH_SOURCE[0]}")/compile_output.sh"
output=$(pulzan_compile_output "$@")
sum=
case $output in
    *.gch) sum=$output.sum && rm -f -- "$sum" ;;
esac
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true
"$@" || exit
if [ -n "$sum" ]; then
    if ! { b2sum <"$output" >"$sum.new" && mv -f -- "$sum.new" "$sum"; }; then
        rm -f -- "$sum.new"
        exit 1
    fi
fi
