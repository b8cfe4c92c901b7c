#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package and checks it as a distribution would: lintian
# (package lintian) must report no error and no warning. Then the parts
# lintian only looks for: the copyright file in the machine-readable format
# naming the licence, the changelog of this version, the manual page, and
# the recommended Wayland plugin, and FluidSynth's library for the tune.
#     lintian_test.sh BUILD_DIR CPACK
set -uo pipefail

build=$1
cpack=$2

fail() { echo "FAILED: $*"; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (package lintian)"
[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"

tmp=$(mktemp -d /tmp/pulzan-lintian-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/pkg/pulzan32_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "no .deb was made"

lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>&1
status=$?
cat "$tmp/lintian.log"
[ "$status" -eq 0 ] || fail "lintian exited with status $status"
! grep -q '^[EW]: ' "$tmp/lintian.log" || fail "lintian reported errors or warnings"

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg -x"
doc=$root/usr/share/doc/pulzan32
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3.0-or-later' "$doc/copyright" || fail "the copyright file names no licence"
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^pulzan32 ($version) " ||
    fail "the changelog does not begin with version $version"
man_page=$root/usr/share/man/man6/pulzan32.6.gz
[ -f "$man_page" ] || fail "no manual page pulzan32(6)"
page=$(MANWIDTH=80 man -l "$man_page" 2>&1) || fail "man: $page"
for text in 'pulzan32 - falling-block' '--version' '--help' 'Pulzan32.ini' 'scores.lst' \
    '.local/share/Pulzan32'; do
    grep -qF -- "$text" <<<"$page" || fail "the manual page does not say \"$text\""
done
grep -q '\bqt6-wayland\b' <<<"$(dpkg-deb -f "$deb" Recommends)" ||
    fail "the package does not recommend qt6-wayland"
# The tune needs FluidSynth's library even where recommended packages are
# left out: this package or the SDL2_mixer it depends on must depend on it.
mixer=$(dpkg-query -W -f='${Depends}' libsdl2-mixer-2.0-0) || fail "libsdl2-mixer-2.0-0 is not installed"
grep -qE '(^|[ ,|])libfluidsynth[0-9]+' <<<"$(dpkg-deb -f "$deb" Depends), $mixer" ||
    fail "nothing the package depends on brings FluidSynth's library"
echo "PASSED"
