#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The launcher that fails a compile that warns (CI's builds), through ccache
# as CI runs it: a file that warns fails, and leaves no object, both when it
# is compiled and when ccache replays it from a compile made without the
# launcher (as an everyday build fills the cache); a clean file compiles.
#     warnings_fail_test.sh WARNINGS_FAIL CXX
set -uo pipefail
wrapper=$(realpath "$1")
cxx=$2
ccache=$(command -v ccache) || { echo "FAILED: no ccache (./test installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export CCACHE_DIR="$dir/cache"
unset CCACHE_DISABLE CCACHE_RECACHE CCACHE_READONLY
cd "$dir" || exit 1
printf 'int warns(int a) { int unused = a; return 0; }\n' >warns.cpp
printf 'int clean(int a) { return a; }\n' >clean.cpp
hits() { "$ccache" --print-stats | awk '$1 == "direct_cache_hit" { print $2 }'; }

# compile FILE EXPECTED_STATUS: through the launcher and ccache.
compile() {
    local name=${1%.cpp}
    "$wrapper" "$ccache" "$cxx" -Wall -fdiagnostics-color=always -c "$1" -o "$name.o" 2>"$name.err"
    local status=$?
    if { [ "$2" = fail ] && [ "$status" -eq 0 ]; } || { [ "$2" = pass ] && [ "$status" -ne 0 ]; }; then
        echo "FAILED: $1 exited with $status, expected to $2"
        cat "$name.err"
        exit 1
    fi
}

compile warns.cpp fail
grep -q 'warning:' warns.err || { echo "FAILED: the warning was not shown"; exit 1; }
[ ! -e warns.o ] || { echo "FAILED: a compile that warned left its object"; exit 1; }

# An everyday build, without the launcher, caches the file with its warning.
rm -rf "$CCACHE_DIR"
"$ccache" "$cxx" -Wall -c warns.cpp -o plain.o 2>/dev/null || { echo "FAILED: plain compile"; exit 1; }
before=$(hits)
compile warns.cpp fail
[ "$(hits)" -gt "$before" ] || { echo "FAILED: the second compile was not taken from the cache"; exit 1; }
grep -q 'warning:' warns.err || { echo "FAILED: the cached warning was not replayed"; exit 1; }
[ ! -e warns.o ] || { echo "FAILED: a cached compile that warned left its object"; exit 1; }

compile clean.cpp pass
[ -s clean.o ] || { echo "FAILED: a clean compile left no object"; exit 1; }
echo "a warning fails the compile, compiled or from the cache; a clean file compiles"
