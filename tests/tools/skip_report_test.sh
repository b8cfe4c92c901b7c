#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The list of skipped tests at the end of ./test: each skipped test by name
# with the reason it printed, a GoogleTest skip and a shell one; nothing of
# the tests that ran; nothing at all when none was skipped.
#     skip_report_test.sh SKIP_REPORT
set -uo pipefail
report=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/some.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="x" tests="4" failures="0" disabled="0" skipped="3" hostname="" time="0">
	<testcase name="Faults.Tmpfs" classname="Faults.Tmpfs" time="0.1" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>Running main() from gtest_main.cc
[ RUN      ] Faults.Tmpfs
tests/faults/full_disk_test.cpp:110: Skipped
needs root to mount a &quot;tmpfs&quot; &amp; more

[  SKIPPED ] Faults.Tmpfs (0 ms)
</system-out>
	</testcase>
	<testcase name="install.reproducible" classname="install.reproducible" time="0.1" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>SKIPPED: /src is not a git checkout
</system-out>
	</testcase>
	<testcase name="Lines.Clear" classname="Lines.Clear" time="0.1" status="run">
		<system-out>SKIPPED: this line is only text of a test that ran
</system-out>
	</testcase>
	<testcase name="quiet" classname="quiet" time="0" status="notrun">
		<skipped message="Disabled"/>
	</testcase>
</testsuite>
XML
expected='3 test(s) skipped, as this machine cannot run them:
  Faults.Tmpfs: needs root to mount a "tmpfs" & more
  install.reproducible: /src is not a git checkout
  quiet: Disabled'
got=$("$report" "$dir/some.xml") || { echo "FAILED: the report exited with $?"; exit 1; }
if [ "$got" != "$expected" ]; then
    printf 'FAILED: the report of three skips reads\n%s\ninstead of\n%s\n' "$got" "$expected"
    exit 1
fi

sed '/status="notrun"/,/<\/testcase>/d' "$dir/some.xml" >"$dir/none.xml"
got=$("$report" "$dir/none.xml") || { echo "FAILED: the report exited with $?"; exit 1; }
[ -z "$got" ] || { printf 'FAILED: with no skip the report reads\n%s\n' "$got"; exit 1; }
echo "the skip report names each skipped test and its reason"
