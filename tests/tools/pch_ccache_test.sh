#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The launcher of the files compiled with a precompiled header, through
# ccache as the build runs it (a precompiled header made from cmake_pch.hxx
# and given with -include, as CMake does): a second clone elsewhere takes
# such a file from the cache; once the header changes, the file is compiled
# again and takes the new header; a header that fails to compile leaves no
# checksum behind.
#     pch_ccache_test.sh PCH_CCACHE CXX
set -uo pipefail
launcher=$(realpath "$1")
cxx=$2
ccache=$(command -v ccache) || { echo "FAILED: no ccache (./test installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export CCACHE_DIR="$dir/cache"
unset CCACHE_DISABLE CCACHE_RECACHE CCACHE_READONLY CCACHE_SLOPPINESS CCACHE_PCH_EXTSUM
fail() { echo "FAILED: $*"; exit 1; }
stat_of() { "$ccache" --print-stats | awk -v key="$1" '$1 == key { print $2 }'; }

# clone NAME VALUE: a tree whose header gives VALUE, its precompiled header
# made through the launcher (given its full name, which differs by place).
clone() {
    mkdir -p "$dir/$1" && cd "$dir/$1" || exit 1
    printf 'inline int value() { return %s; }\n' "$2" >cmake_pch.hxx
    printf 'int main() { return value(); }\n' >use.cpp
    export CCACHE_BASEDIR="$dir/$1"
    "$launcher" "$ccache" "$cxx" -x c++-header cmake_pch.hxx -o "$PWD/cmake_pch.hxx.gch" ||
        fail "$1: making the precompiled header"
    [ -s cmake_pch.hxx.gch.sum ] || fail "$1: no checksum of the precompiled header"
}
# use EXPECTED: compiles and links use.cpp and checks what it returns.
use() {
    "$launcher" "$ccache" "$cxx" -Winvalid-pch -include cmake_pch.hxx -c use.cpp -o use.o ||
        fail "compiling with the precompiled header"
    "$cxx" use.o -o use || fail "linking"
    ./use
    local got=$?
    [ "$got" -eq "$1" ] || fail "the program gave $got, not $1: an object of another header"
}

clone first 3
use 3
hits=$(stat_of direct_cache_hit)
clone "second place/deeper" 3
use 3
[ "$(stat_of direct_cache_hit)" -gt "$hits" ] ||
    fail "a clone elsewhere compiled the file again rather than take it from the cache"
cmp -s "$dir/first/cmake_pch.hxx.gch.sum" cmake_pch.hxx.gch.sum ||
    fail "the checksum differs from one place to another"

# The header changes: the file takes the new one.
printf 'inline int value() { return 5; }\n' >cmake_pch.hxx
"$launcher" "$ccache" "$cxx" -x c++-header cmake_pch.hxx -o cmake_pch.hxx.gch || fail "remaking the header"
use 5

# A header that no longer compiles leaves no checksum of the one before.
printf 'inline int value() { return }\n' >cmake_pch.hxx
"$launcher" "$ccache" "$cxx" -x c++-header cmake_pch.hxx -o cmake_pch.hxx.gch 2>/dev/null &&
    fail "a broken header compiled"
[ ! -e cmake_pch.hxx.gch.sum ] || fail "a failed header left the checksum of the one before"
echo "a clone elsewhere hits the cache; a changed header is compiled anew; a failed one leaves no checksum"
