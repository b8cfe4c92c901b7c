#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The compiler launcher of a build where every warning is an error (CI):
#     warnings_fail.sh COMMAND... (e.g. ccache c++ ... -o FILE.o -c FILE.cpp)
# Runs the compile and passes its messages on; when the compile succeeded but
# printed a warning, it removes what the compile wrote (-o FILE) and fails, as
# -Werror would, so that the next build compiles the file again and fails
# again. Unlike -Werror it leaves the compiler's command line as it is, so a
# compile cached by ccache here serves a build without it and the other way
# round; ccache replays a cached compile's warnings, so a warning fails a
# build whether the file was compiled or taken from the cache.
set -uo pipefail
# shellcheck source=tools/compile_output.sh
source "$(dirname "${BASH_SOURCE[0]}")/compile_output.sh"
messages=$(mktemp) || exit 1
trap 'rm -f "$messages"' EXIT
"$@" 2>"$messages"
status=$?
cat "$messages" >&2
# GCC and clang write "warning:" after the place, colours or not.
if [ "$status" -eq 0 ] && grep -q 'warning:' "$messages"; then
    output=$(pulzan_compile_output "$@")
    [ -z "$output" ] || rm -f -- "$output"
    echo "warnings_fail.sh: a warning is an error in this build" >&2
    status=1
fi
exit "$status"
