#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Unpacks the Debian package into a throwaway root and runs the
# program from there under a private Xvfb, once with a program directory it
# may write and once without: the command resolves through its symlink to the
# program directory, the sounds there are read, and the score table lands in
# the program directory or, when that cannot be written, in the user's data
# directory.
#     deb_test.sh PACKAGE_DIR [CLOSE_TOOL]
# PACKAGE_DIR holds the package that cpack made (the test install.package).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"

package_dir=$1
close_tool=${2:-}

fail() { echo "FAILED: $*"; [ -n "${tmp:-}" ] && echo "kept for a look: $tmp"; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (./test installs it)"
done

tmp=$(mktemp -d /tmp/pulzan-deb-XXXXXX)
chmod 755 "$tmp"
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    pulzan_xvfb_stop
    wait 2>/dev/null
}
trap cleanup EXIT

# --- the package ------------------------------------------------------------
deb=$(ls "$package_dir"/pulzan32_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "no package in $package_dir"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in timgm6mb-soundfont fonts-freefont-ttf libqt6widgets6 libqt6gui6 libsdl2-2.0-0 libfluidsynth[0-9][0-9]* libpulse0 libc6; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$deb" Package)" = pulzan32 ] || fail "package name"

root=$tmp/root
dpkg -x "$deb" "$root" || fail "dpkg -x"
prog=$root/usr/lib/pulzan32
[ -L "$root/usr/games/pulzan32" ] || fail "usr/games/pulzan32 is not a symlink"
[ "$(readlink -f "$root/usr/games/pulzan32")" = "$(readlink -f "$prog/pulzan32")" ] ||
    fail "usr/games/pulzan32 does not lead to the program"
[ -x "$prog/pulzan32" ] || fail "the program is not executable"
# The build's list of the sound files, from ctest.
for f in ${PULZAN_SOUND_FILES:?ctest sets the sound files of the build}; do
    [ -s "$prog/$f" ] || fail "$f is not beside the program"
done
share=$root/usr/share
for size in 16 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/pulzan32.png
    [ -s "$png" ] || fail "no $size-pixel icon"
    # The PNG header holds width and height as big-endian 32-bit numbers.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w $h" = "$size $size" ] || fail "the $size-pixel icon is $w x $h"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/pulzan32.svg" || fail "no scalable icon"
desktop=$share/applications/pulzan32.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Icon=pulzan32' "$desktop" || fail "desktop entry icon"
grep -qx 'Exec=pulzan32' "$desktop" || fail "desktop entry command"
ls "$share"/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no metainfo"
command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (package appstream)"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# The installed command answers --version and --help with no display at all.
version=$(env -i "$root/usr/games/pulzan32" --version 2>&1) || fail "--version: $version"
[ "$(head -n 1 <<<"$version")" = "Pulzan32 $(dpkg-deb -f "$deb" Version)" ] ||
    fail "--version printed: $version"
env -i "$root/usr/games/pulzan32" --help | grep -q '^Usage: pulzan32' || fail "--help"

# --- running it ---------------------------------------------------------------
pulzan_xvfb_start "$tmp/xvfb.log" || fail "no X display"

# Runs the installed command as the given user ("" for this one) with its own
# home, settings and data directories, until its main window shows; then
# closes it and checks that it ends well.
run_game() {
    local as=$1 home=$2
    mkdir -p "$home/config" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    printf '[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=True\r\nHide Splash=True\r\n' \
        >"$home/config/Pulzan32.ini"
    [ -n "$as" ] && chown -R "$as" "$home"
    local -a env=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
        XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb
        SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8)
    if [ -n "$as" ]; then
        setpriv --reuid="$as" --regid="$(id -g "$as")" --clear-groups "${env[@]}" \
            "$root/usr/games/pulzan32" >"$home/game.log" 2>&1 &
    else
        "${env[@]}" "$root/usr/games/pulzan32" >"$home/game.log" 2>&1 &
    fi
    game_pid=$!
    local window=
    find_window() { window=$(xdotool search --onlyvisible --name '^Pulzan32$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
    pulzan_poll 300 find_window || fail "the main window did not show: $(cat "$home/game.log")"
    # The start-up sound has been read once the main window is there.
    sleep 0.3
    if [ -n "$close_tool" ]; then
        "$close_tool" "$window"
    else
        xdotool windowfocus --sync "$window" key --delay 50 alt+a c
    fi
    local status=
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            break
        fi
        sleep 0.1
    done
    [ -n "$status" ] || fail "the program did not end when its window was closed"
    game_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$home/game.log")"
}

# Whether reading a file moves its access time here (not on noatime mounts).
atime_works() {
    local probe=$tmp/atime-probe
    echo probe >"$probe"
    touch -a -d '2001-01-01' "$probe"
    local before
    before=$(stat -c %X "$probe")
    cat "$probe" >/dev/null
    [ "$(stat -c %X "$probe")" != "$before" ]
}

# 1. A program directory it may write: the score table is made there, which
#    shows that the command found its way to the directory of the sounds.
touch -a -d '2001-01-01' "$prog/Sound4.wav"
sound_before=$(stat -c %X "$prog/Sound4.wav")
run_game "" "$tmp/home1"
[ -f "$prog/scores.lst" ] || fail "no scores.lst in the program directory"
if atime_works; then
    [ "$(stat -c %X "$prog/Sound4.wav")" != "$sound_before" ] ||
        fail "the start-up sound was not read from the program directory"
else
    echo "access times are not kept here: not checking that Sound4.wav was read"
fi
rm -f "$prog/scores.lst"

# 2. As an ordinary user who cannot write the program directory: the table
#    goes to ~/.local/share/Pulzan32 (here $XDG_DATA_HOME/Pulzan32).
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "the read-only run needs setpriv when run as root"
    id nobody >/dev/null 2>&1 || fail "no user nobody for the read-only run"
    user=nobody
else
    user=
fi
chmod -R a-w "$root/usr"
run_game "$user" "$tmp/home2"
[ ! -e "$prog/scores.lst" ] || fail "scores.lst was written into the read-only program directory"
[ -f "$tmp/home2/data/Pulzan32/scores.lst" ] || fail "no scores.lst in the user's data directory"
chmod -R u+w "$root/usr"

rm -rf "$tmp"
echo "PASSED"
