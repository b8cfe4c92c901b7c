#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the desktop entry and the AppStream metainfo with the desktop's
# own tools (packages desktop-file-utils and appstream, which tools/setup.sh
# installs). A missing tool fails the test.
#     metadata_test.sh appstream|desktop FILE
set -uo pipefail
need() {
    command -v "$1" >/dev/null || { echo "FAILED: $1 is not installed (package $2)"; exit 1; }
}
case $1 in
    appstream)
        need appstreamcli appstream
        exec appstreamcli validate --no-net "$2" ;;
    desktop)
        need desktop-file-validate desktop-file-utils
        exec desktop-file-validate "$2" ;;
esac
echo "usage: metadata_test.sh appstream|desktop FILE" >&2
exit 2
