#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What ./test does at a desk and in CI: each fuzzer runs 10 s at a desk unless
# PULZAN_FUZZ_SECONDS says otherwise, and the fuzz tests' own minute in CI
# (the variable left unset) unless it is set there; a desk run leaves the
# tests labelled repro to CI, and CI runs them.
#     desk_run_test.sh SETUP_SH
set -uo pipefail
setup=$1
status=0
# CI value ("-" for unset), PULZAN_FUZZ_SECONDS before, after ("-" for
# unset), the labels left to CI ("-" for none).
while read -r ci before want left; do
    got=$(
        unset CI PULZAN_FUZZ_SECONDS
        [ "$ci" = - ] || export CI="$ci"
        [ "$before" = - ] || export PULZAN_FUZZ_SECONDS="$before"
        # shellcheck source=/dev/null
        source "$setup"
        pulzan_fuzz_seconds
        labels=$(pulzan_left_to_ci | paste -sd,)
        printf '%s %s' "${PULZAN_FUZZ_SECONDS--}" "${labels:--}"
    )
    if [ "$got" != "$want $left" ]; then
        echo "FAILED: CI=$ci PULZAN_FUZZ_SECONDS=$before gave \"$got\", not \"$want $left\""
        status=1
    fi
done <<'CASES'
- - 10 repro
- 3 3 repro
false - 10 repro
true - - -
true 5 5 -
1 - - -
CASES
exit "$status"
