# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by ./play and ./test: makes sure the Debian packages the build and
# the tests need are installed, then configures and builds one preset.
# shellcheck shell=bash

# What building and playing the game need; ./play installs these alone.
# libsdl2-dev, libfluidsynth-dev and libpulse-dev give the types of SDL2,
# FluidSynth and libpulse, which the game loads at run time (libpulse for its
# output to the sound server, host/pulse/), and bring their libraries.
PULZAN_BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-wayland
    libsdl2-dev libfluidsynth-dev libpulse-dev timgm6mb-soundfont fonts-freefont-ttf
)

# What ./test adds: the test frameworks, the X and Wayland servers the window
# tests drive, a private D-Bus session with the AT-SPI bus and its Python
# bindings for the screen-reader test, clang for the fuzzers, the package
# and licence checkers (devscripts for hardening-check, which looks for the
# hardening features in the packaged program), ccache, through which the
# builds of ./test and ./play compile, so that a file compiled once before is
# not compiled again, and lld, which links the test programs in a fifth of
# the time of the system's linker (the program keeps the system's).
# @WESTON_DEV@ is the libweston development package of this release.
PULZAN_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool
    dbus-daemon at-spi2-core python3-pyatspi
    weston @WESTON_DEV@
    clang
    git dpkg-dev reuse lintian devscripts desktop-file-utils appstream
    ccache lld
)

# The sound server tests (label sound_server) play through a private
# PulseAudio and a private PipeWire (with WirePlumber and its PulseAudio
# server), each with a null sink, as players hear the game, and record the
# sink's monitor with parecord.
PULZAN_TEST_PACKAGES+=(pulseaudio pulseaudio-utils pipewire wireplumber pipewire-pulse)

# What tools/debian-chroot.sh needs to build a system of another release.
PULZAN_CHROOT_PACKAGES=(debootstrap)

# The names that differ from release to release, each found through apt. Each
# prints the package's name, or nothing when apt does not know one.
pulzan_weston_dev_package() {
    # The one installed, else the newest libweston-N-dev that apt offers.
    local pattern='^libweston-[0-9]+-dev$'
    local installed
    installed=$(dpkg-query -W -f='${Package} ${Status}\n' 'libweston-*-dev' 2>/dev/null |
        awk '/install ok installed/ { print $1 }' | grep -E "$pattern" | sort -t- -k2,2n | tail -n 1)
    if [ -n "$installed" ]; then
        printf '%s\n' "$installed"
        return 0
    fi
    apt-cache pkgnames libweston- 2>/dev/null | grep -E "$pattern" | sort -t- -k2,2n -u | tail -n 1
}

# pulzan_packages build|test|chroot: the names of one list, one a line, with
# the release's names filled in.
pulzan_packages() {
    local -n list="PULZAN_${1^^}_PACKAGES"
    local p weston=""
    for p in "${list[@]}"; do
        if [ "$p" = @WESTON_DEV@ ]; then
            weston=$(pulzan_weston_dev_package)
            if [ -z "$weston" ]; then
                echo "apt offers no libweston-N-dev package (run apt-get update?)" >&2
                return 1
            fi
            p=$weston
        fi
        printf '%s\n' "$p"
    done
}

# pulzan_missing_packages NAME...: the named packages not installed, one a
# line, from one question to dpkg.
pulzan_missing_packages() {
    [ $# -gt 0 ] || return 0
    local -A installed=()
    local name status
    while read -r name status; do
        [ "$status" = "install ok installed" ] && installed[$name]=1
    done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null)
    for name in "$@"; do
        [ -n "${installed[$name]:-}" ] || printf '%s\n' "$name"
    done
}

# pulzan_ensure_packages LIST...: installs what is missing of the named lists
# (build, test, chroot).
pulzan_ensure_packages() {
    local names=() missing=() list
    local updated=false
    for list in "$@"; do
        local some
        if ! some=$(pulzan_packages "$list" 2>/dev/null); then
            # A fresh system has no package lists yet: read them, then look again.
            if [ "$(id -u)" -eq 0 ] && ! $updated; then
                apt-get update -qq >&2 && updated=true
            fi
            some=$(pulzan_packages "$list") || return 1
        fi
        mapfile -t -O "${#names[@]}" names <<<"$some"
    done
    mapfile -t missing < <(pulzan_missing_packages "${names[@]}")
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run this once, then try again:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    if ! $updated; then
        apt-get update -qq >&2 || return 1
    fi
    apt-get install -y -qq "${missing[@]}" >&2
}

# True in CI: CI set and not "false", as CI services set it and .ci/run does.
pulzan_in_ci() {
    [ -n "${CI:-}" ] && [ "$CI" != false ]
}

# At a desk each fuzzer runs PULZAN_FUZZ_SECONDS, 10 unless set, for a quick
# loop; in CI each keeps the minute of its test unless PULZAN_FUZZ_SECONDS is
# set (.ci/run unsets it).
pulzan_fuzz_seconds() {
    if ! pulzan_in_ci; then
        export PULZAN_FUZZ_SECONDS="${PULZAN_FUZZ_SECONDS:-10}"
    fi
}

# The labels of the tests that a run at a desk leaves to CI, one a line;
# nothing in CI. install.reproducible (repro) builds the package afresh,
# without the compiler cache, and alone takes as long as all the other tests
# together: a change that makes two builds differ shows in CI, on both
# releases. `ctest --preset release -L repro` runs it at a desk.
pulzan_left_to_ci() {
    pulzan_in_ci || echo repro
}

# pulzan_test_jobs [PER]: how many tests ctest runs at once, PER a processor
# (3 unless given), unless CTEST_PARALLEL_LEVEL says otherwise. Most tests
# spend their time waiting on a display, a sound server or the program they
# drive rather than computing, so two tests a processor left the processors
# idle a third of the time; the heavy builds inside ctest count for the two
# files they compile at a time, the sound server tests for the server beside
# them (their PROCESSORS).
pulzan_test_jobs() {
    echo "${CTEST_PARALLEL_LEVEL:-$((${1:-3} * $(nproc)))}"
}

# pulzan_build PRESET [TARGET...]: configure once, then build. In CI
# (pulzan_in_ci) every warning fails the build, so that no new one lands:
# not through -Werror, which ccache would hash, but by a launcher that fails
# a compile that warns (tools/warnings_fail.sh), so that CI and an everyday
# build compile with the same flags and share the cache.
# Where ccache is installed and the build directory names no compiler
# launcher of its own, the compiler runs through ccache (a build directory
# made before it was installed is configured again). ccache replays a cached
# compile's warnings, so that they still fail the CI build. Paths below the
# tree are hashed relative to it (CCACHE_BASEDIR, unless set already), so
# that a new clone elsewhere finds what an older one compiled: with the tree's
# paths mapped away in what is compiled (-ffile-prefix-map), such a result
# is the same bytes as a fresh compile. The package builds that
# install.reproducible compares never use ccache.
pulzan_build() {
    local preset=$1
    shift
    local dir="build/$preset"
    local configure=(cmake --preset "$preset")
    local ccache needs_launcher=false
    if ccache=$(command -v ccache) &&
        ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:' "$dir/CMakeCache.txt" 2>/dev/null; then
        configure+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache")
        needs_launcher=true
    fi
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    if pulzan_in_ci; then
        "${configure[@]}" -DPULZAN_WARNINGS_FAIL=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF >/dev/null ||
            return 1
    elif [ ! -f "$dir/build.ninja" ] || $needs_launcher; then
        "${configure[@]}" >/dev/null || return 1
    fi
    cmake --build "$dir" "$@"
}
