# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the compiler launchers (tools/warnings_fail.sh,
# tools/pch_ccache.sh).
# shellcheck shell=bash

# pulzan_compile_output COMMAND...: prints what a compile command writes, the
# argument after its -o, or nothing.
pulzan_compile_output() {
    local arg output='' previous=''
    for arg in "$@"; do
        [ "$previous" = -o ] && output=$arg
        previous=$arg
    done
    printf '%s' "$output"
}
