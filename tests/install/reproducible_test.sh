#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package twice from the commit checked out in SOURCE_DIR,
# each time from its own clone in its own place (different paths, of
# different lengths and depths), and compares the two packages byte for byte.
# Their files must carry the time of that commit. Only the package's targets
# are built, as a packager would (RelWithDebInfo, so debug information is
# made and stripped). Both builds must have taken the same hardening flags,
# and some where dpkg-buildflags gives them.
#
# The second build differs from the first in its paths, its time, its time
# zone and its locale (both take the umask 022: cpack writes the members of
# the package with the modes the umask gave its files), and it never goes
# through ccache, however that is set up (a compiler launcher, its directory
# of compiler links on the PATH): it is a fresh compile, and it writes
# nothing to the cache. The first is made in one fixed place for every clone
# of this user (below TMPDIR, one such build at a time) and compiles through
# ccache when it is installed, with no base directory, so that every path
# stays as a packager's build gives it: a result taken from the cache is what
# the compiler gave, in that same place, for the same sources and flags in an
# earlier first build. So a path, a time or an environment that leaks into
# the program still makes the two packages differ, while a run compiles the
# program from scratch once, not twice.
#     reproducible_test.sh SOURCE_DIR SCRATCH_DIR CMAKE CPACK
# Exit status 77 (skipped) when the source is not a git checkout.
set -uo pipefail

src=$1
scratch=$2
cmake=$3
cpack=$4

fail() { echo "FAILED: $*"; exit 1; }
command -v git >/dev/null || fail "git is not installed"
commit=$(git -C "$src" rev-parse --verify HEAD 2>/dev/null) ||
    { echo "SKIPPED: $src is not a git checkout"; exit 77; }
epoch=$(git -C "$src" log -1 --format=%ct "$commit")
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "note: changes not committed in $src are not part of this comparison"
fi

unset SOURCE_DATE_EPOCH CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
one=${TMPDIR:-/tmp}/pulzan32-first-package-$(id -u)
two=$scratch/second-build-place/deeper
rm -rf "$two" "$scratch/first" "$scratch/x1" "$scratch/x2"
# build NAME SOURCE BUILD [CMAKE OPTION...]: clones the commit to SOURCE,
# builds the package in BUILD and leaves it in BUILD/package.deb.
build() {
    local name=$1 source=$2 dir=$3
    shift 3
    mkdir -p "$(dirname "$source")" "$dir"
    git clone --quiet --shared --no-checkout "$src" "$source" &&
        git -C "$source" checkout --quiet "$commit" || fail "$name: cloning $commit"
    "$cmake" -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "$@" >"$dir/configure.log" 2>&1 ||
        { cat "$dir/configure.log"; fail "$name: configuring"; }
    "$cmake" --build "$dir" --parallel 2 >"$dir/build.log" 2>&1 ||
        { tail -n 30 "$dir/build.log"; fail "$name: building"; }
    (cd "$dir" && "$cpack" -G DEB -B "$dir/cpack") >"$dir/cpack.log" 2>&1 ||
        { cat "$dir/cpack.log"; fail "$name: cpack"; }
    mv "$dir"/cpack/pulzan32_*.deb "$dir/package.deb" || fail "$name: no package"
}
launcher=()
if ccache=$(command -v ccache); then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache")
fi
(
    # The first build's place is held while it is built and its package and
    # log are copied out.
    exec 9>"$one.lock" && flock 9 || fail "first: locking $one.lock"
    unset CCACHE_DISABLE CCACHE_BASEDIR
    umask 0022
    export TZ=UTC LC_ALL=C
    unset LANGUAGE
    rm -rf "$one"
    build first "$one/src" "$one/build" "${launcher[@]}"
    mkdir -p "$scratch/first" &&
        cp "$one/build/package.deb" "$one/build/configure.log" "$scratch/first/" ||
        fail "first: copying its package"
    rm -rf "$one"
) || exit 1
(
    # No ccache, not even through links to it on the PATH.
    export CCACHE_DISABLE=1
    umask 0022
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANGUAGE=ast
    build second "$two/tree/src" "$two/elsewhere/build-dir"
) || exit 1
deb1=$scratch/first/package.deb
deb2=$two/elsewhere/build-dir/package.deb

# The hardening flags each configure reported.
flags1=$(grep '^-- Hardening flags' "$scratch/first/configure.log")
flags2=$(grep '^-- Hardening flags' "$two/elsewhere/build-dir/configure.log")
[ "$flags1" = "$flags2" ] || fail "the two builds took different hardening flags:
$flags1
$flags2"
if command -v dpkg-buildflags >/dev/null; then
    [ -n "$flags1" ] || fail "the builds took no hardening flags from dpkg-buildflags"
fi

# Every entry of the package carries the commit's time.
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
others=$(dpkg-deb --fsys-tarfile "$deb1" | TZ=UTC tar -tv --full-time | grep -v -F " $stamp ")
[ -z "$others" ] || fail "entries not stamped with the commit's time ($stamp):
$others"

if ! cmp -s "$deb1" "$deb2"; then
    echo "The two packages differ. Members and files that differ:"
    for d in 1 2; do
        eval "deb=\$deb$d"
        mkdir -p "$scratch/x$d/control" "$scratch/x$d/root"
        (cd "$scratch/x$d" && ar x "$deb")
        dpkg-deb -e "$deb" "$scratch/x$d/control"
        dpkg-deb -x "$deb" "$scratch/x$d/root"
    done
    for m in debian-binary control.tar.gz data.tar.gz; do
        cmp -s "$scratch/x1/$m" "$scratch/x2/$m" || echo "  member $m"
    done
    diff -r "$scratch/x1/control" "$scratch/x2/control"
    diff -rq "$scratch/x1/root" "$scratch/x2/root"
    fail "two builds of $commit are not the same bytes (kept in $scratch)"
fi
size=$(stat -c %s "$deb1")
rm -rf "$scratch/first" "$two"
echo "PASSED: two builds of $commit give the same $size bytes"
