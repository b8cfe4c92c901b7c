#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A packager's build of the rules alone (no window, no tests), configured as
# a packager would with flags of their own, must compile and link with the
# distribution's hardening flags first and the packager's after them, so that
# the packager's win; a feature the packager turns off in
# DEB_BUILD_MAINT_OPTIONS stays off; and PULZAN_HARDENING=OFF adds none.
#     hardening_flags_test.sh SOURCE_DIR SCRATCH_DIR CMAKE
set -uo pipefail

src=$1
scratch=$2
cmake=$3

fail() { echo "FAILED: $*"; exit 1; }
command -v dpkg-buildflags >/dev/null || fail "dpkg-buildflags is not installed (package dpkg-dev)"

# configure NAME ARGS...: configures SCRATCH_DIR/NAME and prints the compile
# line of one source of the rules and the link line of one program.
configure() {
    local dir=$scratch/$1
    shift
    rm -rf "$dir"
    mkdir -p "$scratch"
    "$cmake" -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULZAN_WINDOW=OFF \
        -DBUILD_TESTING=OFF "$@" >"$dir.log" 2>&1 || { cat "$dir.log"; fail "configuring $dir"; }
    grep -A4 '^build [^:]*game/moves\.cpp\.o:' "$dir/build.ninja" | grep -m1 '^ *FLAGS = ' ||
        fail "no compile line for game/moves.cpp in $dir"
    grep -m1 "^ *LINK_FLAGS = " "$dir/build.ninja" || echo "  LINK_FLAGS ="
}
# before FIRST SECOND TEXT: FIRST comes before SECOND in TEXT.
before() {
    local rest=${3#*" $1 "}
    [ "$rest" != "$3" ] && [[ " $rest " == *" $2 "* ]]
}

lines=$(CXXFLAGS="-fno-stack-protector -U_FORTIFY_SOURCE" LDFLAGS="-Wl,-z,lazy" \
    DEB_BUILD_MAINT_OPTIONS="hardening=-format" configure packager) || { echo "$lines"; exit 1; }
echo "$lines"
compile=" $(head -n 1 <<<"$lines") "
link=" $(tail -n 1 <<<"$lines") "
before -fstack-protector-strong -fno-stack-protector "$compile" ||
    fail "the packager's -fno-stack-protector does not come after the stack protector"
before -D_FORTIFY_SOURCE=2 -U_FORTIFY_SOURCE "$compile" ||
    fail "the packager's -U_FORTIFY_SOURCE does not come after the fortification"
before -Wl,-z,now -Wl,-z,lazy "$link" || fail "the packager's -z lazy does not come after -z now"
[[ "$compile" != *" -Werror=format-security "* ]] ||
    fail "hardening=-format in DEB_BUILD_MAINT_OPTIONS did not take the format checks out"

lines=$(configure off -DPULZAN_HARDENING=OFF) || { echo "$lines"; exit 1; }
echo "$lines"
! grep -qE -- '-D_FORTIFY_SOURCE|-fstack-protector|-z,now' <<<"$lines" ||
    fail "PULZAN_HARDENING=OFF still adds hardening flags"
rm -rf "$scratch"
echo "PASSED"
