#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How long ./test gives each fuzzer: 10 s at a desk unless
# PULZAN_FUZZ_SECONDS says otherwise, the fuzz tests' own minute in CI (the
# variable left unset) unless it is set there.
#     fuzz_seconds_test.sh SETUP_SH
set -uo pipefail
setup=$1
status=0
# CI value ("-" for unset), PULZAN_FUZZ_SECONDS before, after ("-" for unset).
while read -r ci before want; do
    got=$(
        unset CI PULZAN_FUZZ_SECONDS
        [ "$ci" = - ] || export CI="$ci"
        [ "$before" = - ] || export PULZAN_FUZZ_SECONDS="$before"
        # shellcheck source=/dev/null
        source "$setup"
        pulzan_fuzz_seconds
        printf '%s' "${PULZAN_FUZZ_SECONDS--}"
    )
    if [ "$got" != "$want" ]; then
        echo "FAILED: CI=$ci PULZAN_FUZZ_SECONDS=$before gave $got, not $want"
        status=1
    fi
done <<'CASES'
- - 10
- 3 3
false - 10
true - -
true 5 5
1 - -
CASES
exit "$status"
