# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the scripts that run the real program on a private X display:
# starts Xvfb on a display number it picks itself, waits until it serves,
# and stops it again.
#
#     source tools/xvfb.sh
#     cleanup() { pulzan_xvfb_stop; ...; }
#     trap cleanup EXIT
#     pulzan_xvfb_start "$tmp/xvfb.log" || exit 1    # exports DISPLAY
#     pulzan_poll 300 some_check                      # every 0.1 s, 300 times
# shellcheck shell=bash

pulzan_xvfb_pid=

# pulzan_xvfb_start LOG [SCREEN]: starts Xvfb with one screen (800x600x24 by
# default) and its messages in LOG, and exports DISPLAY once it accepts
# clients. Returns 1, with Xvfb's messages on standard error, when it has not
# started within 20 seconds.
pulzan_xvfb_start() {
    local log=$1 screen=${2:-800x600x24} number
    # Xvfb writes the display number to descriptor 1 once it is ready; the
    # pipe stays open on descriptor 3 for as long as it runs.
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>"$log")
    pulzan_xvfb_pid=$!
    if ! read -r -t 20 number <&3; then
        echo "Xvfb did not start: $(cat "$log")" >&2
        return 1
    fi
    export DISPLAY=:$number
}

# pulzan_xvfb_stop: stops the Xvfb of pulzan_xvfb_start, if there is one.
pulzan_xvfb_stop() {
    if [ -n "$pulzan_xvfb_pid" ]; then
        kill "$pulzan_xvfb_pid" 2>/dev/null || true
        wait "$pulzan_xvfb_pid" 2>/dev/null || true
        pulzan_xvfb_pid=
    fi
    return 0
}

# pulzan_poll TRIES COMMAND...: runs COMMAND every 0.1 s until it succeeds,
# at most TRIES times; returns 1 when it never does.
pulzan_poll() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
