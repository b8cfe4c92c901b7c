#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian package as a distribution would: lintian
# (package lintian) must report no error and no warning, and none of its
# hardening tags nor an unneeded section, which it files as information;
# hardening-check (package devscripts) must find in the installed program
# every hardening feature the distribution's build flags give. Then the parts
# lintian only looks for: the copyright file in the machine-readable format
# naming the licence, the changelog of this version, the manual page, and
# the recommended Wayland plugin, and FluidSynth's library for the tune.
#     lintian_test.sh BUILD_DIR PACKAGE_DIR
# PACKAGE_DIR holds the package that cpack made of BUILD_DIR (the test
# install.package).
set -uo pipefail

build=$1
package_dir=$2

fail() { echo "FAILED: $*"; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (package lintian)"
command -v hardening-check >/dev/null || fail "hardening-check is not installed (package devscripts)"

tmp=$(mktemp -d /tmp/pulzan-lintian-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
deb=$(ls "$package_dir"/pulzan32_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "no package in $package_dir"

lintian --fail-on error,warning --display-info --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>&1
status=$?
cat "$tmp/lintian.log"
[ "$status" -eq 0 ] || fail "lintian exited with status $status"
! grep -q '^[EW]: ' "$tmp/lintian.log" || fail "lintian reported errors or warnings"
# Source fortification leaves no trace in a program whose every call of a
# fortifiable function is proven safe when compiled (all of ours pass a
# buffer's own size): lintian and hardening-check then cannot tell it from a
# program built without it. So the compile commands of every source of the
# program are read instead: each must define _FORTIFY_SOURCE and never
# undefine it after.
fortified=false
check_options=()
if grep -qE '^[A-Z]: [^ ]+: hardening-no-fortify-functions ' "$tmp/lintian.log"; then
    python3 - "$build" <<'PY' || fail "a source of the program is not compiled with _FORTIFY_SOURCE"
import json, os, re, shlex, sys
build = sys.argv[1]
with open(os.path.join(build, "CMakeCache.txt")) as cache:
    source = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache.read(), re.M).group(1)
with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)
checked = 0
for entry in commands:
    path = os.path.relpath(entry["file"], source)
    if path.split(os.sep)[0] in ("tests", "tools", "bench"):
        continue
    level = 0
    for arg in shlex.split(entry["command"]):
        if arg.startswith("-D_FORTIFY_SOURCE="):
            level = int(arg.split("=", 1)[1])
        elif arg == "-U_FORTIFY_SOURCE":
            level = 0
    if level < 2:
        print(f"not fortified: {path}")
        sys.exit(1)
    checked += 1
if checked == 0:
    print("no compile command of the program found")
    sys.exit(1)
print(f"every one of the program's {checked} sources compiled with _FORTIFY_SOURCE")
PY
    fortified=true
    check_options+=(--nofortify)
fi
hardening_tags=$(grep -E '^[A-Z]: [^ ]+: (hardening-|binary-has-unneeded-section)' "$tmp/lintian.log")
if $fortified; then
    hardening_tags=$(grep -v ' hardening-no-fortify-functions ' <<<"$hardening_tags")
fi
[ -z "$hardening_tags" ] || fail "lintian finds the program not hardened or not stripped"

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg -x"

# Control-flow protection shows only when every object linked in carries
# it, the C library's start files too, and hardening-check also asks for
# the protection of other processors (ARM's branch protection on x86). So a
# one-line program linked here with the same flags tells which of the two
# this machine's programs can show at all; those it cannot are not asked for.
cache=$build/CMakeCache.txt
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
read -ra flags <<<"$(sed -n 's/^PULZAN_HARDENING_FLAGS:INTERNAL=//p' "$cache")"
printf 'int main() { return 0; }\n' >"$tmp/probe.cpp"
"$compiler" -O2 "${flags[@]}" "$tmp/probe.cpp" -o "$tmp/probe" || fail "compiling the probe"
probe=$(hardening-check "$tmp/probe" 2>&1)
grep -q 'Control flow integrity: no' <<<"$probe" && check_options+=(--nocfprotection)
grep -q 'Branch Protection: no' <<<"$probe" && check_options+=(--nobranchprotection)
hardening-check "${check_options[@]}" "$root/usr/lib/pulzan32/pulzan32" ||
    fail "hardening-check finds a hardening feature missing in the program"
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
# left out: the package, which loads it itself, must depend on it.
grep -qE '(^|[ ,|])libfluidsynth[0-9]+' <<<"$(dpkg-deb -f "$deb" Depends)" ||
    fail "the package does not depend on FluidSynth's library"
echo "PASSED"
