# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by ./play and ./test: makes sure the Debian packages the build and
# the tests need are installed, then configures and builds one preset.
# shellcheck shell=bash

PULZAN_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev
    libsdl2-mixer-dev timgm6mb-soundfont
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool fonts-freefont-ttf
    weston qt6-wayland libweston-10-dev
    dpkg-dev reuse lintian desktop-file-utils appstream
)

pulzan_missing_packages() {
    local p
    for p in "${PULZAN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$p"
    done
}

pulzan_ensure_packages() {
    local missing
    mapfile -t missing < <(pulzan_missing_packages)
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run this once, then try again:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}" >&2
}

# pulzan_build PRESET [TARGET...]: configure once, then build.
pulzan_build() {
    local preset=$1
    shift
    local dir="build/$preset"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null || return 1
    fi
    cmake --build "$dir" "$@"
}
