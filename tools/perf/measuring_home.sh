# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the measuring scripts: the settings every measurement runs with,
# and a scratch home directory that holds them.

# Level 0, no filled rows, sounds off (the figures are about the game, not the
# synthesizer), no splash wait. For printf.
pulzan_measuring_settings='[Pulzan32]\r\nStarting Level=0\r\nFill Lines=False\r\nPlay Sounds=False\r\nHide Splash=True\r\n'

# Makes DIR a home with config/, data/ and runtime/ and the settings above,
# and points the program, Qt and the locale at it.
pulzan_measuring_home() {
    local dir=$1
    mkdir -p "$dir/config" "$dir/data" "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf "$pulzan_measuring_settings" >"$dir/config/Pulzan32.ini"
    export HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data \
        XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
}
