#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Which packages ./play and ./test find missing, from dpkg's answer (a
# stand-in dpkg-query on the PATH): only those installed in full count as
# there; one removed with its configuration kept, one half installed and one
# dpkg has never heard of are missing.
#     missing_packages_test.sh SETUP_SH
set -uo pipefail
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/dpkg-query" <<'FAKE'
#!/bin/sh
# Answers -W -f='${Package} ${Status}\n' NAME... as dpkg-query does.
shift 2
status=0
for name in "$@"; do
    case $name in
        full-a | full-b) echo "$name install ok installed" ;;
        removed) echo "$name deinstall ok config-files" ;;
        half) echo "$name install reinstreq half-installed" ;;
        *) echo "dpkg-query: no packages found matching $name" >&2; status=1 ;;
    esac
done
exit $status
FAKE
chmod +x "$dir/dpkg-query"
got=$(
    PATH="$dir:$PATH"
    # shellcheck source=/dev/null
    source "$setup"
    pulzan_missing_packages full-a removed unknown half full-b | paste -sd' '
)
want="removed unknown half"
[ "$got" = "$want" ] || { echo "FAILED: missing \"$got\", not \"$want\""; exit 1; }
echo "missing: $got"
