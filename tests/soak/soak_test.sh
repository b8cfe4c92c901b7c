#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the soak player on a private Xvfb display, from a program directory of
# its own beside the sound files, with its own settings (level 9, sounds on
# through SDL's dummy audio driver, no splash wait) and data directories.
#     soak_test.sh SOAK_PLAYER SOUND_DIR [PIECES]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"
player=$1
sounds=$2
pieces=${3:-5000}

command -v Xvfb >/dev/null || { echo "FAILED: Xvfb is not installed (./test installs it)"; exit 1; }

tmp=$(mktemp -d /tmp/pulzan-soak-XXXXXX)
trap pulzan_xvfb_stop EXIT

mkdir -p "$tmp/app" "$tmp/config" "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp "$player" "$tmp/app/soak_player"
# The build's list of the sound files, from ctest.
for f in ${PULZAN_SOUND_FILES:?ctest sets the sound files of the build}; do
    cp "$sounds/$f" "$tmp/app/" 2>/dev/null || echo "note: no $f; the default sound plays"
done
printf '[Pulzan32]\r\nStarting Level=9\r\nFill Lines=False\r\nPlay Sounds=True\r\nHide Splash=True\r\n' \
    >"$tmp/config/Pulzan32.ini"

pulzan_xvfb_start "$tmp/xvfb.log" || exit 1

env HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
    XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 \
    "$tmp/app/soak_player" "$pieces" 2>"$tmp/player.log"
status=$?
if [ "$status" -ne 0 ]; then
    echo "the player's messages:"
    tail -n 40 "$tmp/player.log"
    echo "kept for a look: $tmp"
else
    rm -rf "$tmp"
fi
exit "$status"
