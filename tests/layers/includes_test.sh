#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when an include crosses a layer the wrong way:
# - the platform layer host/ including anything of game/, ui/, store/ or
#   sound/;
# - a Qt or SDL header included anywhere but ui/qt/, host/qt/, host/sdl/,
#   tests/ and tools/.
#     includes_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
if ! files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' 2>/dev/null); then
    files=$(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) \
        -print | sed 's|^\./||')
fi
bad=0
while IFS= read -r f; do
    [ -f "$f" ] || continue
    case $f in
        host/*)
            if grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(game|ui|store|sound)/' "$f"; then
                echo "  $f: the platform layer includes a layer above it"
                bad=1
            fi
            ;;
    esac
    case $f in
        ui/qt/* | host/qt/* | host/sdl/* | tests/* | tools/*) ;;
        *)
            if grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]|SDL)' "$f"; then
                echo "  $f: only ui/qt, host/qt and host/sdl (and tests and tools) use Qt or SDL"
                bad=1
            fi
            ;;
    esac
done <<<"$files"
[ "$bad" -eq 0 ] && echo "every include keeps to its layer"
exit "$bad"
