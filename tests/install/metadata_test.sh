#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the desktop entry and the AppStream metainfo with the desktop's
# own tools, where they are installed.
#     metadata_test.sh appstream|desktop FILE
# Exit status 77 (skipped) when the tool is missing.
set -uo pipefail
case $1 in
    appstream)
        command -v appstreamcli >/dev/null || { echo "SKIPPED: appstreamcli is not installed"; exit 77; }
        exec appstreamcli validate --no-net "$2" ;;
    desktop)
        command -v desktop-file-validate >/dev/null ||
            { echo "SKIPPED: desktop-file-validate is not installed"; exit 77; }
        exec desktop-file-validate "$2" ;;
esac
echo "usage: metadata_test.sh appstream|desktop FILE" >&2
exit 2
