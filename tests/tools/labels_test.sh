#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The names and labels by which ./test and a developer choose tests: no two
# tests share a name; every test of the build carries the label of its
# folder under tests/, exactly one such label; a script test named
# FOLDER.NAME carries FOLDER's; and the set-up test of a fixture carries
# every label that all the tests needing it share, so that leaving those
# tests out by label (ctest -LE fuzz, as ./test --sanitize and --quick do)
# leaves out their set-up too, rather than building what nothing then runs.
# Read from ctest's own list of the tests.
#     labels_test.sh CTEST BUILD_DIR FOLDER...
set -uo pipefail
ctest=$1 build=$2
shift 2

list=$("$ctest" --test-dir "$build" -N --show-only=json-v1) || {
    echo "FAILED: ctest cannot list the tests of $build"
    exit 1
}
read -r -d '' check <<'PYTHON'
import json, sys

folders = set(sys.argv[1:])
tests = json.load(sys.stdin)["tests"]
failures = []

def prop(test, name, default):
    for p in test.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return default

needed = {}
names = [test["name"] for test in tests]
for name in sorted({n for n in names if names.count(n) > 1}):
    failures.append(f"{name}: {names.count(name)} tests of this name")
for test in tests:
    name = test["name"]
    labels = set(prop(test, "LABELS", []))
    own = labels & folders
    if len(own) != 1:
        failures.append(f"{name}: labels {sorted(labels)} name {len(own)} test folders")
    prefix = name.split(".", 1)[0]
    if prefix in folders and prefix not in labels:
        failures.append(f"{name}: no label {prefix}")
    for fixture in prop(test, "FIXTURES_REQUIRED", []):
        needed.setdefault(fixture, []).append(labels)

for test in tests:
    labels = set(prop(test, "LABELS", []))
    for fixture in prop(test, "FIXTURES_SETUP", []):
        users = needed.get(fixture, [])
        shared = set.intersection(*users) if users else set()
        if not shared <= labels:
            failures.append(f"{test['name']}: sets up {fixture} for tests labelled "
                            f"{sorted(shared)}, but is labelled {sorted(labels)}")

print(f"{len(tests)} tests read")
for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
PYTHON
python3 -c "$check" "$@" <<<"$list"
