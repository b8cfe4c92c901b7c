#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The program started where there is no display: --version and --help answer
# on standard output and exit 0; anything else says in one line on standard
# error that there is no display and exits with status 1, never with an abort.
#     command_line_test.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
tmp=$(mktemp -d /tmp/pulzan-cmdline-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# run NAME ENV... -- ARGS...: runs the program in an environment holding only
# ENV, with a private runtime directory; leaves $status, $tmp/NAME.out, .err.
run() {
    local name=$1
    shift
    local -a env=()
    while [ "$1" != -- ]; do
        env+=("$1")
        shift
    done
    shift
    env -i "${env[@]}" "$program" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err" </dev/null
    status=$?
}

for option in --version --help; do
    run "$option" -- "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    [ ! -s "$tmp/$option.err" ] || fail "$option wrote on standard error: $(cat "$tmp/$option.err")"
done
[ "$(head -n 1 "$tmp/--version.out")" = "Pulzan32 $version" ] ||
    fail "--version printed: $(cat "$tmp/--version.out")"
grep -q '^Usage: pulzan32 ' "$tmp/--help.out" || fail "--help printed: $(cat "$tmp/--help.out")"
for option in --version --help; do
    if [ -w /dev/full ]; then
        env -i "$program" "$option" >/dev/full 2>/dev/null
        [ $? -eq 1 ] || fail "$option into a full disk did not fail"
    fi
done

# A display number with no X server behind it.
free_display=99
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done
mkdir -m 700 "$tmp/runtime"
cases=(
    "nothing at all|--"
    "arguments the game ignores|-- -x --versions --help=1 -- --help"
    "an X display nobody serves|DISPLAY=:$free_display --"
    "Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$tmp/runtime --"
    "a Wayland session without its display|XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-$free_display XDG_RUNTIME_DIR=$tmp/runtime --"
)
for c in "${cases[@]}"; do
    name=${c%%|*}
    read -r -a words <<<"${c#*|}"
    run nodisplay "${words[@]}"
    if [ "$status" -ne 1 ]; then
        fail "$name: status $status (134 is an abort): $(cat "$tmp/nodisplay.err")"
        continue
    fi
    [ ! -s "$tmp/nodisplay.out" ] || fail "$name: wrote on standard output"
    lines=$(wc -l <"$tmp/nodisplay.err")
    [ "$lines" -eq 1 ] && grep -q '^pulzan32: .*display' "$tmp/nodisplay.err" ||
        fail "$name: standard error was not one line about the display:
$(cat "$tmp/nodisplay.err")"
done

# With a display (Qt's offscreen one), the game starts as before, and what Qt
# printed while it connected (here the plugin loader's report) comes through.
mkdir -p "$tmp/app" "$tmp/home"
cp "$program" "$tmp/app/pulzan32"
env -i HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" XDG_DATA_HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 \
    "$tmp/app/pulzan32" >"$tmp/display.out" 2>"$tmp/display.err" </dev/null &
pid=$!
for ((i = 0; i < 300; i++)); do
    grep -q 'plugins/platforms' "$tmp/display.err" && break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    grep -q 'plugins/platforms' "$tmp/display.err" ||
        fail "with a display: what Qt printed while connecting was lost"
    kill "$pid"
    wait "$pid" 2>/dev/null
else
    wait "$pid"
    fail "with a display: the program ended with status $?: $(tail -n 3 "$tmp/display.err")"
fi
! grep -q '^pulzan32:' "$tmp/display.err" || fail "with a display: it said there was none"

[ "$failures" -eq 0 ] || exit 1
echo "PASSED"
