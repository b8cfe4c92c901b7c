#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when an include crosses a layer the wrong way:
# - the platform layer host/ including anything of game/, ui/, store/ or
#   sound/;
# - the platform folders (host/qt/, host/sdl/, host/pulse/), each one
#   platform over the common services of host/ itself, including one
#   another, or host/ itself or the core (game/, ui/ but ui/qt/, store/,
#   sound/) including any of them: only ui/qt/, which puts the platform
#   together, tests and tools do;
# - a Qt or SDL header included anywhere but ui/qt/, host/qt/, host/sdl/,
#   tests/ and tools/ (host/pulse/ includes neither);
# - ui/qt/ included from outside ui/qt/, tests/ and tools/;
# - inside the core, an arrow the file-level chain does not have: of ui/,
#   game/ includes only the board drawing and store/ only the high-score
#   dialog; the board drawing, the high-score dialog and sound/ include only
#   the module data of game/ (its state and its options) and nothing of
#   store/ or of the rest of ui/.
#     includes_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
if ! files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' 2>/dev/null); then
    files=$(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) \
        -print | sed 's|^\./||')
fi
bad=0

# includes FILE: the project headers FILE includes, one a line.
includes() {
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$1"
}

# refuse FILE WHY PATTERN [ALLOWED]: fails for each project include of FILE
# that matches the extended regular expression PATTERN, unless it also
# matches ALLOWED.
refuse() {
    local f=$1 why=$2 pattern=$3 allowed=${4:-^$} inc
    while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        if [[ $inc =~ $pattern && ! $inc =~ $allowed ]]; then
            echo "  $f includes \"$inc\": $why"
            bad=1
        fi
    done < <(includes "$f")
}

while IFS= read -r f; do
    [ -f "$f" ] || continue
    case $f in
        host/*) refuse "$f" "the platform layer includes a layer above it" '^(game|ui|store|sound)/' ;;
        game/*) refuse "$f" "of ui/, the rules include only the board drawing" '^ui/' '^ui/draw_board[.]h$' ;;
        store/*) refuse "$f" "of ui/, the files include only the high-score dialog" '^ui/' '^ui/frm_high_score[.]h$' ;;
        ui/draw_board.* | ui/frm_high_score.* | sound/*)
            own=${f%.*}
            refuse "$f" "the drawing, the high-score dialog and the sound decisions include only the module data of game/" \
                '^(game|store|ui|sound)/' "^(game/(game_state|options)|${own//./[.]})[.]h\$"
            ;;
    esac
    case $f in
        ui/qt/* | tests/* | tools/*) ;;
        *) refuse "$f" "only ui/qt itself, tests and tools include ui/qt" '^ui/qt/' ;;
    esac
    case $f in
        ui/qt/* | tests/* | tools/*) ;;
        host/qt/* | host/sdl/* | host/pulse/*)
            own=${f#host/}
            own=${own%%/*}
            refuse "$f" "a platform folder includes no other platform folder" \
                '^host/(qt|sdl|pulse)/' "^host/$own/"
            ;;
        *) refuse "$f" "only ui/qt, tests and tools include a platform folder" '^host/(qt|sdl|pulse)/' ;;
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
