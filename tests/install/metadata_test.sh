#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the desktop entry and the AppStream metainfo with the desktop's
# own tools (packages desktop-file-utils and appstream, which tools/setup.sh
# installs). A missing tool fails the test; so does a warning.
#     metadata_test.sh appstream|desktop FILE
set -uo pipefail
need() {
    command -v "$1" >/dev/null || { echo "FAILED: $1 is not installed (package $2)"; exit 1; }
}
case $1 in
    appstream)
        need appstreamcli appstream
        # Pedantic, and no warning passes either: lintian fails a package
        # on any. The homepage and the developer are checked here too, as
        # older validators do not ask for them.
        out=$(appstreamcli validate --no-net --pedantic "$2" 2>&1)
        status=$?
        printf '%s\n' "$out"
        [ "$status" -eq 0 ] || { echo "FAILED: appstreamcli exited with $status"; exit 1; }
        ! grep -q '^[EW]: ' <<<"$out" || { echo "FAILED: errors or warnings"; exit 1; }
        grep -q '<url type="homepage">[^<]' "$2" || { echo "FAILED: no homepage"; exit 1; }
        grep -q '<developer id="[^"]' "$2" || { echo "FAILED: no developer"; exit 1; }
        exit 0 ;;
    desktop)
        need desktop-file-validate desktop-file-utils
        exec desktop-file-validate "$2" ;;
esac
echo "usage: metadata_test.sh appstream|desktop FILE" >&2
exit 2
