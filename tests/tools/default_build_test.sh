#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the default build (the one ./test runs) makes: the program REQUIRED,
# and none of the measuring programs. Reads the commands of the target `all`
# from the Ninja build graph, without running them: a program is made when a
# command names it as a whole word (its link line, "-o PROGRAM").
#     default_build_test.sh NINJA BUILD_DIR REQUIRED MEASURING_PROGRAM...
set -euo pipefail
ninja=$1 build=$2 required=$3
shift 3

commands=$("$ninja" -C "$build" -t commands all) || {
    echo "cannot read the build graph of $build" >&2
    exit 1
}
# Each line between spaces, so that a whole word is a space on each side.
commands=" ${commands//$'\n'/ $'\n' } "
# The graph names the files relative to the build directory.
made() { grep -qF -e " ${1#"$build"/} " <<<"$commands"; }

if ! made "$required"; then
    echo "the default build does not make $required: the graph was not read right" >&2
    exit 1
fi
status=0
for program in "$@"; do
    if made "$program"; then
        echo "the default build makes the measuring program ${program#"$build"/}" >&2
        status=1
    fi
done
exit "$status"
