#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program as a screen reader meets it: on a private D-Bus session
# with its own accessibility bus, under Xvfb, with Qt's accessibility on; the
# tree and its events are read over AT-SPI by screen_reader_test.py while
# xdotool plays.
#     screen_reader_test.sh PROGRAM SOURCE_DIR
set -uo pipefail

program=$1
root=$2
here=$(dirname "$0")
# The distribution's Python, which holds the AT-SPI bindings; a Python of
# the user's own may come first on PATH.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

missing=()
for tool in Xvfb xdotool dbus-run-session "$launcher" "$python"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ -x "$python" ] && ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    missing+=("the AT-SPI bindings of $python (python3-pyatspi)")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAILED: cannot run without ${missing[*]}" >&2
    exit 1
fi

# A session bus of its own, so that nothing of the desktop's is read or touched.
if [ -z "${PULZAN_PRIVATE_SESSION:-}" ]; then
    exec env PULZAN_PRIVATE_SESSION=1 dbus-run-session -- "$0" "$@"
fi

# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
tmp=$(mktemp -d /tmp/pulzan-access-XXXXXX)
launcher_pid=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    if [ -n "$launcher_pid" ]; then
        kill "$launcher_pid" 2>/dev/null
        wait "$launcher_pid" 2>/dev/null
    fi
    pulzan_xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
pulzan_xvfb_start "$tmp/xvfb.log" || exit 1

# The accessibility bus, with the registry the screen readers ask.
"$launcher" --launch-immediately >"$tmp/launcher.log" 2>&1 &
launcher_pid=$!

# Straight into the main window, without sounds. The screen reader starts
# the game once it is listening.
mkdir -p "$tmp/config" "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
printf '[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=False\r\nHide Splash=True\r\n' \
    >"$tmp/config/Pulzan32.ini"
"$python" "$here/screen_reader_test.py" "$tmp/game.log" \
    env XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/runtime" \
    HOME="$tmp" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$program"
status=$?
[ "$status" -eq 0 ] || { echo "--- the game's messages:"; cat "$tmp/game.log"; }
exit "$status"
