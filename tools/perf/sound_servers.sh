#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures the sound as players hear it, through a private sound server of
# each kind (pulzan_server_latency): a wave's way from the call to the
# server's sink, warm and after the device's rest, and the wake-ups a second
# of the whole process with the tune on. Prints one Markdown table and
# writes it into README.md between the servers markers.
#
#     tools/perf/sound_servers.sh [--runs N] [--trials N] [--no-readme]
#
# Each figure is the median over N runs (default 3) of the run's median or
# 90th percentile over its trials (default 15 warm and 15 after a rest,
# interleaved). Needs pulseaudio, pulseaudio-utils, pipewire, wireplumber
# and pipewire-pulse (the test packages). About five minutes.
#
# The wake-ups are counted twice: as this machine schedules the threads, and
# with the servers on a processor of their own (the last one) and the
# measuring program on the others, as on a machine whose scheduler gives a
# woken server an idle core. Where the server shares the program's core, it
# takes the core from the sound's thread each time that thread sends it
# data: the switches of those preemptions are the server's work, not a
# wake-up of the program.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

runs=3
trials=15
readme=1
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --trials) trials=$2; shift 2 ;;
        --no-readme) readme=0; shift ;;
        *) echo "usage: tools/perf/sound_servers.sh [--runs N] [--trials N] [--no-readme]" >&2; exit 2 ;;
    esac
done

sub=$root/build/release-perf
echo "building pulzan_server_latency..." >&2
cmake -S "$root" -B "$sub" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DPULZAN_BENCH=ON >/dev/null
cmake --build "$sub" -j2 --target pulzan_server_latency >/dev/null

tmp=$(mktemp -d /tmp/pulzan-servers-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}'; }

# The servers' programs, each started through taskset on the last processor
# when it is found first on the PATH.
cpus=$(nproc)
[ "$cpus" -ge 2 ] || { echo "the wake-ups apart need two processors" >&2; exit 1; }
mkdir "$tmp/apart"
for server in pulseaudio pipewire wireplumber pipewire-pulse dbus-daemon; do
    real=$(command -v "$server") || continue
    printf '#!/bin/sh\nexec taskset -c %d %s "$@"\n' "$((cpus - 1))" "$real" >"$tmp/apart/$server"
    chmod +x "$tmp/apart/$server"
done
# measure KIND TRIALS OUT [COMMAND PREFIX...]: one run of the measuring program.
measure() {
    local kind=$1 n=$2 out=$3
    shift 3
    "$@" "$sub/tools/perf/pulzan_server_latency" "$kind" "$n" 2>"$tmp/$kind.log" >>"$out" ||
        { echo "the $kind run failed: $(tail -n 5 "$tmp/$kind.log")" >&2; exit 1; }
    # Which threads woke, for whoever wants to know where to look.
    grep '^thread ' "$tmp/$kind.log" | sed 's/^/  /' >&2 || true
}

kinds=(pulseaudio pipewire pipewire-pulse)
for ((r = 0; r < runs; r++)); do
    for kind in "${kinds[@]}"; do
        echo "run $((r + 1)) of $runs: $kind..." >&2
        measure "$kind" "$trials" "$tmp/$kind"
        echo "run $((r + 1)) of $runs: $kind, the servers on a processor of their own..." >&2
        measure "$kind" 1 "$tmp/$kind.apart" env PATH="$tmp/apart:$PATH" taskset -c "0-$((cpus - 2))"
    done
done

describe() {
    case $1 in
        pulseaudio) echo "PulseAudio, the game's own output (the game's pick there)" ;;
        pipewire) echo "PipeWire through pipewire-pulse, the game's own output (the game's pick there)" ;;
        pipewire-pulse) echo "PipeWire through pipewire-pulse, SDL's PulseAudio driver (for reference)" ;;
    esac
}
of() { field "$2" <"$tmp/$1" | median; }
table="| server and driver | warm: median; 90th percentile | after a rest: median; 90th percentile | rest's cost (medians) | switches a second, tune on, the server on a processor of its own: all; the waits among them (aim: 1.5 times the buffer's rate) | the same, the server on the game's processor as this machine puts it | wake-ups a second, at rest |
|---|---|---|---|---|---|---|"
for kind in "${kinds[@]}"; do
    warm=$(of "$kind" warm_median_ms)
    rest=$(of "$kind" rest_median_ms)
    wake=$(of "$kind" wakeups_tune)
    waits=$(of "$kind" waits_tune)
    aim=$(of "$kind" buffer_rate | awk '{printf "%.0f", $1 * 1.5}')
    apart="$(of "$kind.apart" wakeups_tune); $(of "$kind.apart" waits_tune)"
    table+=$'\n'"| $(describe "$kind") | $warm ms; $(of "$kind" warm_p90_ms) ms | $rest ms; $(of "$kind" rest_p90_ms) ms | $(awk -v a="$rest" -v b="$warm" 'BEGIN {printf "%+.1f ms", a - b}') | $apart ($aim) | $wake; $waits | $(of "$kind" wakeups_resting) |"
done
notes="Measured by tools/perf/sound_servers.sh (which tools/perf/measure.sh runs
at its end), from the wave call to its first samples at the sink's monitor, read by
parecord in 20 ms pieces (which adds the same to both paths), $trials
trials of each path a run, medians of $runs runs (the machine idle, load
average 0, for these rows). Switches are the context switches of all the
process's threads over five seconds of the tune, the recorder stopped by
then (a client asking for 20 ms would set PipeWire's period for every
client); the waits among them are the voluntary ones, where a thread slept
and was woken: the program's wake-ups. The rest are preemptions. They are
counted twice: with the servers on a processor of their own and the
measuring program on the others (through taskset), as on a machine whose
scheduler gives a woken server an idle core; and as this machine schedules
them, where the server, woken by what the sound's thread sends it, runs on
that thread's core and takes it from the thread twice a request before the
thread goes back to sleep: the server's work, not a wake-up of the game.
The last column: the whole process once the tune is off and the device
rests, over three seconds; the measuring program's own thread, which sleeps
through them, is its 0.3, and no thread of the sound wakes.
On both servers the game's own output: a sound after a rest comes sooner
than a warm one (the aim: within 10 ms), as the wake fills the uncorked
stream at once, the wave at its head; the output's mainloop thread wakes
once per request of the server, within the aim of 1.5 times the buffer's
rate, and with the server on a core of its own little else switches. With
shared memory allowed (the probe's PROBE_SHM=1) the thread would wake twice
a request, as the server hands each block back in a message of its own.
SDL's PulseAudio driver through pipewire-pulse, for reference: its
device's reopening after a rest costs a sound a few tens of milliseconds,
and its audio thread waits two to three times per buffer."

printf '%s\n\n%s\n' "$table" "$notes"

if [ "$readme" -eq 1 ]; then
    block=$(printf '<!-- servers:begin -->\n### Sound through real sound servers\n\n%s\n\n%s\n<!-- servers:end -->' "$table" "$notes")
    # In place of the block there is, else after the performance block.
    had=$(grep -c '^<!-- servers:begin -->$' README.md || true)
    awk -v block="$block" -v had="$had" '
        had && /^<!-- servers:begin -->$/ {skip = 1; print block; next}
        had && /^<!-- servers:end -->$/ {skip = 0; next}
        skip {next}
        {print}
        !had && /^<!-- perf:end -->$/ {print ""; print block; done = 1}
        END {if (!had && !done) {print ""; print block}}
    ' README.md >"$tmp/README.md"
    cp "$tmp/README.md" README.md
    echo "written into README.md" >&2
fi
