#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures the real program on a private Xvfb display, each figure beside a
# reference measured in the same run, prints one Markdown table and writes it
# into README.md's Performance section (between the perf markers).
#
#     tools/perf/measure.sh [--runs N] [--games N] [--only LIST] [--no-readme]
#
# --only runs only the measurements named in the comma-separated LIST (cpu,
# wake, idle, games, keys, draw, start, big, cadence, latency, spawn, music,
# tune)
# and prints their raw figures, one "name=value" a line, instead of the table;
# README.md is left alone. --games 200 --only games gives the memory after
# 200 games.
#
# Builds one release tree, build/release-perf: the program as it is, and the
# reference pulzan32_spin, the same program on a runtime whose wait for
# events returns at once, so that the game's wait polls without sleeping.
# Takes about half an hour on two cores (with --games 200); figures
# are medians of N runs (default 3; 49 for start-up and memory), subject and
# references interleaved. The start-up runs are many because on two shared
# cores, medians of 21 to 61 runs of one and the same build put the game at
# anything from 1.02 to 1.11 of the reference.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source tools/xvfb.sh
source tools/perf/measuring_home.sh

runs=3
readme=1
games=60
only=
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --games) games=$2; shift 2 ;;
        --only) only=$2; readme=0; shift 2 ;;
        --no-readme) readme=0; shift ;;
        *) echo "usage: tools/perf/measure.sh [--runs N] [--games N] [--only LIST] [--no-readme]" >&2; exit 2 ;;
    esac
done
# True when the measurement named $1 is to be run.
want() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }
# The figures measured so far, for --only.
measured=()
note() { measured+=("$@"); }
start_runs=$((runs * 16 + 1))
# A player reaches for F2 a few seconds after the window shows, after the
# start-up's deferred work (the start-up sound 20 ms after the first frame,
# the sound font brought in a second after it), and presses keys at a human
# pace; a game started sooner meets a program still starting and is
# measured apart, by its name.
player_wait=3
# The runs that time a program's first game, one game a run.
first_runs=$((runs * 5 + 1))

for tool in Xvfb xdotool cmake ninja; do
    command -v "$tool" >/dev/null || { echo "measure.sh needs $tool" >&2; exit 1; }
done

sub=$root/build/release-perf
configure() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DPULZAN_BENCH=ON "$@" >/dev/null
}
echo "building the program and the reference..." >&2
configure "$sub"
cmake --build "$sub" -j2 --target pulzan32 pulzan32_spin pulzan_probe pulzan_draw_bench \
    pulzan_empty_window pulzan_label_window pulzan_text_window pulzan_startup \
    pulzan_sound_latency pulzan_music_probe pulzan_tune_memory pulzan_data >/dev/null
# The game looks for its sound files beside itself: pulzan_data puts them
# beside the program; the probe, which is the program too, gets the same.
# Without them "sounds on" would be the default sound and no tune.
cp "$root"/data/*.wav "$root"/data/*.mid "$sub/tools/perf/"

tmp=$(mktemp -d /tmp/pulzan-perf-XXXXXX)
game_pid=
busy_pids=()
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ ${#busy_pids[@]} -gt 0 ] && kill "${busy_pids[@]}" 2>/dev/null
    pulzan_xvfb_stop
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

pulzan_xvfb_start "$tmp/xvfb.log"
pulzan_measuring_home "$tmp"
# The same settings with sounds on.
mkdir -p "$tmp/config-sound"
sed 's/Play Sounds=False/Play Sounds=True/' "$tmp/config/Pulzan32.ini" >"$tmp/config-sound/Pulzan32.ini"

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Field after a name in "name value name value ..." output.
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}'; }

# CPU seconds (user + system, all threads) a process has used.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{sub(/^.*\) /, ""); print ($12 + $13) / hz}' "/proc/$1/stat"
}

# One run of the real program as a player plays it: starts it with the
# settings in the directory $2 (sounds, if on, through SDL's disk driver),
# F2 $player_wait seconds after the window shows for a game at level 0 (its
# tune plays on through the pause), ten seconds of the game waiting between
# its fall steps, P, ten seconds paused. Runs "$3 PID" at the start and at the end of
# each ten seconds and prints the four results, one a line.
drive_run() {
    local program=$1 config=$2 sample=$3 window=
    XDG_CONFIG_HOME=$config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        "$program" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    main_shown() { window=$(xdotool search --onlyvisible --name '^Pulzan32$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
    pulzan_poll 200 main_shown || { echo "no main window" >&2; return 1; }
    sleep "$player_wait"
    xdotool windowfocus --sync "$window" key F2
    sleep 1
    "$sample" "$game_pid"
    sleep 10
    "$sample" "$game_pid"
    xdotool key p
    shows_pause() { [ "$(xdotool getwindowname "$window")" = "Pulzan32 - Pausao" ]; }
    pulzan_poll 50 shows_pause || { echo "the game did not pause" >&2; return 1; }
    "$sample" "$game_pid"
    sleep 10
    "$sample" "$game_pid"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# CPU seconds of a waiting and of a paused game: "waiting paused".
cpu_run() {
    drive_run "$1" "$tmp/config" cpu_seconds >"$tmp/samples" || return 1
    awk '{v[NR] = $1} END {print v[2] - v[1], v[4] - v[3]}' "$tmp/samples"
}

if want cpu; then
echo "CPU of a waiting and a paused game ($runs runs each, 20 s a run)..." >&2
: >"$tmp/cpu_sub"
: >"$tmp/cpu_ref"
for ((r = 0; r < runs; r++)); do
    cpu_run "$sub/pulzan32" >>"$tmp/cpu_sub" || { echo "a CPU run failed" >&2; exit 1; }
    cpu_run "$sub/tools/perf/pulzan32_spin" >>"$tmp/cpu_ref" || { echo "a CPU run of the reference failed" >&2; exit 1; }
done
wait_sub=$(awk '{print $1}' "$tmp/cpu_sub" | median)
pause_sub=$(awk '{print $2}' "$tmp/cpu_sub" | median)
wait_ref=$(awk '{print $1}' "$tmp/cpu_ref" | median)
pause_ref=$(awk '{print $2}' "$tmp/cpu_ref" | median)
note wait_sub pause_sub wait_ref pause_ref
fi

# Context switches, voluntary and involuntary, of each of a process's threads
# so far, one "tid count name" a line.
thread_switches() {
    local t comm n
    for t in /proc/"$1"/task/*; do
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        n=$(awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}' "$t/status" 2>/dev/null) ||
            continue
        echo "${t##*/} $n $comm"
    done
}
# Each call of snap PID keeps the threads' counts in the next of the files
# $tmp/snap.1, $tmp/snap.2, ...
snaps=0
snap() { snaps=$((snaps + 1)); thread_switches "$1" >"$tmp/snap.$snaps"; }
# Context switches between two snap files, as "audio other": the audio
# device's thread (SDL names it SDLAudio...) apart from the rest. A thread
# started in between counts from its start; one that ended in between has
# gone with its count (the device's thread ends when the device rests).
switches_between() {
    awk 'NR == FNR {before[$1] = $2; next}
        {d = $2 - before[$1]; if ($3 ~ /^SDLAudio/) a += d; else o += d}
        END {print a + 0, o + 0}' "$1" "$2"
}

# Wake-ups a second of a game with the settings in the directory $2:
# "waiting paused paused_audio", the first two of every thread but the audio
# device's, the last of the audio device's thread while paused.
wake_run() {
    snaps=0
    drive_run "$1" "$2" snap || return 1
    read -r _ o1 < <(switches_between "$tmp/snap.1" "$tmp/snap.2")
    read -r a2 o2 < <(switches_between "$tmp/snap.3" "$tmp/snap.4")
    awk -v o1="$o1" -v o2="$o2" -v a2="$a2" 'BEGIN {print o1 / 10, o2 / 10, a2 / 10}'
}

if want wake; then
echo "wake-ups of a waiting and a paused game, sounds off and on ($runs runs each, 20 s a run)..." >&2
: >"$tmp/wake_quiet"
: >"$tmp/wake_sound"
for ((r = 0; r < runs; r++)); do
    wake_run "$sub/pulzan32" "$tmp/config" >>"$tmp/wake_quiet" || { echo "a wake-up run failed" >&2; exit 1; }
    wake_run "$sub/pulzan32" "$tmp/config-sound" >>"$tmp/wake_sound" ||
        { echo "a wake-up run with sounds failed" >&2; exit 1; }
done
wake_waiting=$(awk '{print $1}' "$tmp/wake_quiet" | median)
wake_paused=$(awk '{print $2}' "$tmp/wake_quiet" | median)
wake_paused_sound=$(awk '{print $2}' "$tmp/wake_sound" | median)
wake_paused_audio=$(awk '{print $3}' "$tmp/wake_sound" | median)
note wake_waiting wake_paused wake_paused_sound wake_paused_audio
fi

# Starts the program with the settings in the directory $1 (sounds, if on,
# through SDL's disk driver) and waits for its main window, whose id it
# leaves in $window.
start_game() {
    window=
    XDG_CONFIG_HOME=$1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        "$sub/pulzan32" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    main_up() { window=$(xdotool search --onlyvisible --name '^Pulzan32$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
    pulzan_poll 200 main_up || { echo "no main window" >&2; return 1; }
}
stop_game() {
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# Wake-ups a second of the program left alone in its main window, no game
# started, from its fifth second to its fifteenth (by then a device opened
# for the start-up sound has rested two seconds): "all audio", all threads,
# and the audio device's thread alone.
idle_run() {
    start_game "$1" || return 1
    sleep 4
    snaps=0
    snap "$game_pid"
    sleep 10
    snap "$game_pid"
    stop_game
    switches_between "$tmp/snap.1" "$tmp/snap.2" | awk '{print ($1 + $2) / 10, $1 / 10}'
}

if want idle; then
echo "wake-ups of the program with no game, sounds off and on ($runs runs each, 15 s a run)..." >&2
: >"$tmp/idle_quiet"
: >"$tmp/idle_sound"
for ((r = 0; r < runs; r++)); do
    idle_run "$tmp/config" >>"$tmp/idle_quiet" || { echo "an idle run failed" >&2; exit 1; }
    idle_run "$tmp/config-sound" >>"$tmp/idle_sound" || { echo "an idle run with sounds failed" >&2; exit 1; }
done
idle_quiet=$(awk '{print $1}' "$tmp/idle_quiet" | median)
idle_sound=$(awk '{print $1}' "$tmp/idle_sound" | median)
idle_sound_audio=$(awk '{print $2}' "$tmp/idle_sound" | median)
note idle_quiet idle_sound idle_sound_audio
fi

# Resident memory (VmRSS, KiB) of a process now.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Plays $2 games one after another in one run of the program with the
# settings in the directory $1, the first F2 $3 seconds after the window
# shows: F2, half a second of the game (its tune loads and plays), then
# Archivu > Finar Xuegu, the game's end message and
# the score table's name box each answered with Return (a score of 0 always
# makes the table, whose entries start at 0) and the table it then shows
# closed with Return. Prints the resident
# memory after game 1, after game $first_games and after the last, and the
# peak over the whole run.
first_games=5
games_run() {
    local config=$1 n=$2 wait=$3 g box
    start_game "$config" || return 1
    sleep "$wait"
    xdotool windowfocus --sync "$window"
    shows() { box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -n 1); [ -n "$box" ]; }
    gone() { ! xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qvx "$window"; }
    for ((g = 1; g <= n; g++)); do
        xdotool windowfocus --sync "$window" key F2
        sleep 0.5
        xdotool key alt+a
        sleep 0.2
        xdotool key f
        pulzan_poll 100 shows Pulzan32 || { echo "no end message after game $g" >&2; return 1; }
        xdotool windowfocus --sync "$box" key Return
        pulzan_poll 100 shows Fandol || { echo "no name box after game $g" >&2; return 1; }
        xdotool windowfocus --sync "$box" key Return
        pulzan_poll 100 shows 'Puntuaciones Másimas' || { echo "no score table after game $g" >&2; return 1; }
        xdotool windowfocus --sync "$box" key Return
        pulzan_poll 100 gone 'Puntuaciones Másimas' || { echo "the score table stayed after game $g" >&2; return 1; }
        sleep 0.2
        if [ "$g" -eq 1 ] || [ "$g" -eq "$first_games" ] || [ "$g" -eq "$n" ]; then
            printf '%s ' "$(rss_kib "$game_pid")"
        fi
    done
    awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status"
    stop_game
}

if want games; then
echo "resident memory across $games games, sounds on and off (one run each)..." >&2
games_run "$tmp/config-sound" "$games" "$player_wait" >"$tmp/games_sound" ||
    { echo "the games run with sounds failed" >&2; exit 1; }
games_run "$tmp/config" "$games" "$player_wait" >"$tmp/games_quiet" ||
    { echo "the games run without sounds failed" >&2; exit 1; }
read -r rss_sound_1 rss_sound_first rss_sound_last hwm_sound <"$tmp/games_sound"
read -r rss_quiet_1 rss_quiet_first rss_quiet_last hwm_quiet <"$tmp/games_quiet"
# Memory after the first game whichever brought the sound font in: the
# warm-up, a second after the start-up sound (F2 a player's few seconds
# after the window shows), or the tune's own load (F2 as soon as it shows).
# Medians of $runs runs of each, turn about.
echo "memory after the first game, F2 late and early ($runs runs each)..." >&2
: >"$tmp/first_late"
: >"$tmp/first_early"
for ((r = 0; r < runs; r++)); do
    games_run "$tmp/config-sound" 1 "$player_wait" >>"$tmp/first_late" ||
        { echo "a first-game run with F2 late failed" >&2; exit 1; }
    games_run "$tmp/config-sound" 1 0 >>"$tmp/first_early" ||
        { echo "a first-game run with F2 early failed" >&2; exit 1; }
done
rss_late_1=$(awk '{print $1}' "$tmp/first_late" | median)
rss_early_1=$(awk '{print $1}' "$tmp/first_early" | median)
note rss_sound_1 rss_sound_first rss_sound_last hwm_sound rss_quiet_1 rss_quiet_first rss_quiet_last hwm_quiet \
    rss_late_1 rss_early_1
fi

if want keys; then
echo "key to screen ($runs runs of 2000 keys)..." >&2
: >"$tmp/keys"
for ((r = 0; r < runs; r++)); do
    "$sub/tools/perf/pulzan_probe" keys 2000 2>"$tmp/probe.log" >>"$tmp/keys" ||
        { echo "the key probe failed: $(tail -n 5 "$tmp/probe.log")" >&2; exit 1; }
done
key_median=$(field median_us <"$tmp/keys" | median)
key_p90=$(field p90_us <"$tmp/keys" | median)
note key_median key_p90
fi

if want draw; then
echo "DrawBoard on the Qt images..." >&2
"$sub/tools/perf/pulzan_draw_bench" --benchmark_repetitions=$((runs < 5 ? 5 : runs)) \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$tmp/draw.csv"
# "<wall> µs (CPU <cpu> µs)" from the median line of a benchmark.
bench() {
    awk -F, -v n="\"$1/real_time_median\"" '$1 == n {
        d = ($5 == "ns" ? 1000 : ($5 == "ms" ? 0.001 : 1))
        printf "%.0f µs (CPU %.0f µs)", $3 / d, $4 / d
    }' "$tmp/draw.csv"
}
draw_move=$(bench BM_DrawBoardMove)
draw_whole=$(bench BM_DrawBoardWhole)
draw_copy=$(bench BM_CopyBuffer)
# Wall time of a fall step's DrawBoard against a whole-board change's.
draw_ratio=$(awk -F, '$1 == "\"BM_DrawBoardMove/real_time_median\"" {m = $3}
    $1 == "\"BM_DrawBoardWhole/real_time_median\"" {w = $3}
    END {printf "%.2f of a whole-board change", m / w}' "$tmp/draw.csv")
note draw_move draw_whole draw_copy draw_ratio
fi

if want start; then
echo "start-up and peak memory ($start_runs runs each)..." >&2
# "name title program" for the game and each reference.
start_programs=(
    "sub Pulzan32 $sub/pulzan32"
    "sound Pulzan32 $sub/pulzan32"
    "empty Baleru $sub/tools/perf/pulzan_empty_window"
    "label Baleru $sub/tools/perf/pulzan_label_window"
    "text Baleru $sub/tools/perf/pulzan_text_window"
)
for p in "${start_programs[@]}"; do : >"$tmp/start_${p%% *}"; done
for ((r = 0; r < start_runs; r++)); do
    for p in "${start_programs[@]}"; do
        read -r kind title program <<<"$p"
        config=$tmp/config
        [ "$kind" = sound ] && config=$tmp/config-sound
        XDG_CONFIG_HOME=$config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
            "$sub/tools/perf/pulzan_startup" "$title" "$program" 2>/dev/null >>"$tmp/start_$kind" ||
            { echo "a start-up run of $program failed" >&2; exit 1; }
    done
done
for p in "${start_programs[@]}"; do
    kind=${p%% *}
    eval "ms_$kind=\$(field startup_ms <\"\$tmp/start_$kind\" | median)"
    eval "kib_$kind=\$(field maxrss_kib <\"\$tmp/start_$kind\" | median)"
    eval "mapped_$kind=\$(field mapped_kib <\"\$tmp/start_$kind\" | median)"
done
note ms_sub kib_sub ms_sound kib_sound ms_empty kib_empty ms_label kib_label ms_text kib_text \
    mapped_sub mapped_sound mapped_text
fi

if want big; then
echo "start-up and peak memory with files of 100 MB ($start_runs runs each)..." >&2
# Each case has its own settings and data directories. The settings file
# holds the four keys first (so that the splash does not wait) and then the
# outsized part; the score table of the last case is the user's copy.
huge=$((100 << 20))
for kind in normal blank line colons; do
    mkdir -p "$tmp/$kind/config" "$tmp/$kind/data/Pulzan32"
    printf "$pulzan_measuring_settings" >"$tmp/$kind/config/Pulzan32.ini"
    : >"$tmp/start_$kind"
done
head -c "$huge" /dev/zero | tr '\0' '\n' >>"$tmp/blank/config/Pulzan32.ini"
head -c "$huge" /dev/zero | tr '\0' x >>"$tmp/line/config/Pulzan32.ini"
head -c "$huge" /dev/zero | tr '\0' : >"$tmp/colons/data/Pulzan32/scores.lst"
for ((r = 0; r < start_runs; r++)); do
    for kind in normal blank line colons; do
        XDG_CONFIG_HOME=$tmp/$kind/config XDG_DATA_HOME=$tmp/$kind/data \
            "$sub/tools/perf/pulzan_startup" Pulzan32 "$sub/pulzan32" 2>/dev/null >>"$tmp/start_$kind" ||
            { echo "a start-up run with the $kind files failed" >&2; exit 1; }
    done
done
for kind in normal blank line colons; do
    eval "ms_$kind=\$(field startup_ms <\"\$tmp/start_$kind\" | median)"
    eval "kib_$kind=\$(field maxrss_kib <\"\$tmp/start_$kind\" | median)"
done
rm -rf "$tmp/blank" "$tmp/line" "$tmp/colons"
note ms_normal kib_normal ms_blank kib_blank ms_line kib_line ms_colons kib_colons
fi
# A row of the table: the start with the outsized file against the normal one.
big_row() {
    local what=$1 kind=$2 ms kib
    eval "ms=\$ms_$kind kib=\$kib_$kind"
    printf '| start-up and peak memory with %s | %.0f ms; %s | %.0f ms; %s, the same start with files of normal size | %s; %s | within 1.2 |' \
        "$what" "$ms" "$(mib "$kib")" "$ms_normal" "$(mib "$kib_normal")" \
        "$(ratio_of "$ms" "$ms_normal")" "$(ratio_of "$kib" "$kib_normal")"
}

if want cadence; then
echo "fall cadence at level 0 (100 fall steps, about 55 s each)..." >&2
cad_sub=$("$sub/tools/perf/pulzan_probe" cadence 100 2>"$tmp/probe.log") ||
    { echo "the cadence probe failed: $(tail -n 5 "$tmp/probe.log")" >&2; exit 1; }
cad_ref=$("$sub/tools/perf/pulzan_probe" cadence 100 --spin 2>"$tmp/probe.log") ||
    { echo "the reference's cadence probe failed: $(tail -n 5 "$tmp/probe.log")" >&2; exit 1; }
note cad_sub cad_ref
fi

if want latency; then
echo "sound latency (41 trials of each kind, through SDL's disk driver)..." >&2
latency=$("$sub/tools/perf/pulzan_sound_latency" 41 2>/dev/null) ||
    { echo "the sound latency run failed" >&2; exit 1; }
# "<median> ms; <p90> ms" of one series.
latency_cell() { printf '%s ms; %s ms' "$(field "$1_median_ms" <<<"$latency")" "$(field "$1_p90_ms" <<<"$latency")"; }
buffer_frames=$(field buffer_frames <<<"$latency")
buffer_ms=$(field period_ms <<<"$latency")
buffer_rate=$(field rate <<<"$latency")
note latency
fi

if want spawn; then
echo "F2 to the first piece, sounds off and on ($first_runs runs of 10 games each)..." >&2
: >"$tmp/spawn_quiet"
: >"$tmp/spawn_sound"
for ((r = 0; r < first_runs; r++)); do
    for kind in quiet sound; do
        config=$tmp/config
        [ "$kind" = sound ] && config=$tmp/config-sound
        XDG_CONFIG_HOME=$config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
            "$sub/tools/perf/pulzan_probe" spawn 10 $((player_wait * 1000)) 2>"$tmp/probe.log" \
            >>"$tmp/spawn_$kind" ||
            { echo "the spawn probe failed: $(tail -n 5 "$tmp/probe.log")" >&2; exit 1; }
    done
done
# The first game of each run (median; 90th percentile over the runs), and
# the later games' medians and 90th percentiles, each the median over the
# runs.
p90() { sort -g | awk '{v[NR] = $1} END {print v[int(0.9 * (NR - 1)) + 1]}'; }
spawn_quiet_first=$(field first_ms <"$tmp/spawn_quiet" | median)
spawn_quiet_first_p90=$(field first_ms <"$tmp/spawn_quiet" | p90)
spawn_sound_first=$(field first_ms <"$tmp/spawn_sound" | median)
spawn_sound_first_p90=$(field first_ms <"$tmp/spawn_sound" | p90)
spawn_quiet=$(field median_ms <"$tmp/spawn_quiet" | median)
spawn_quiet_p90=$(field p90_ms <"$tmp/spawn_quiet" | median)
spawn_sound=$(field median_ms <"$tmp/spawn_sound" | median)
spawn_sound_p90=$(field p90_ms <"$tmp/spawn_sound" | median)
note spawn_quiet_first spawn_quiet_first_p90 spawn_sound_first spawn_sound_first_p90 \
    spawn_quiet spawn_quiet_p90 spawn_sound spawn_sound_p90
fi

# The audio callback's margin with the tune and a row-clear sound every
# second, on a machine whose every core also runs a busy loop started here.
margin_run() {
    local r
    for ((r = 0; r < $(nproc); r++)); do
        (while :; do :; done) &
        busy_pids+=($!)
    done
    env "$@" "$sub/tools/perf/pulzan_music_probe" margin 20 2>/dev/null
    local status=$?
    kill "${busy_pids[@]}" 2>/dev/null
    wait "${busy_pids[@]}" 2>/dev/null
    busy_pids=()
    return $status
}
if want music; then
echo "the music's threads and the audio callback's margin under load (20 s)..." >&2
margin=$(margin_run) || { echo "the margin run failed" >&2; exit 1; }
echo "the tune's restart after 150 s, at the pace of playback (about 160 s)..." >&2
restart=$("$sub/tools/perf/pulzan_music_probe" restart 150 2>/dev/null) ||
    { echo "the restart run failed" >&2; exit 1; }
note margin restart
fi

if want tune; then
echo "memory of a crafted tune of 8 MiB against ours ($runs runs each)..." >&2
"$sub/tools/perf/pulzan_tune_memory" craft "$tmp/crafted.mid"
: >"$tmp/tune_ours"
: >"$tmp/tune_crafted"
for ((r = 0; r < runs; r++)); do
    for kind in ours crafted; do
        midi=$root/data/Pulzan32.mid
        [ "$kind" = crafted ] && midi=$tmp/crafted.mid
        {
            "$sub/tools/perf/pulzan_tune_memory" read "$midi"
            SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
                "$sub/tools/perf/pulzan_tune_memory" play "$root/data/Sound4.wav" "$midi" 2>/dev/null |
                sed 's/peak_kib/play_peak_kib/'
        } | tr '\n' ' ' >>"$tmp/tune_$kind" || { echo "a tune memory run failed" >&2; exit 1; }
        echo >>"$tmp/tune_$kind"
    done
done
for kind in ours crafted; do
    eval "tune_reader_$kind=\$(field reader_kib <\"\$tmp/tune_$kind\" | median)"
    eval "tune_peak_$kind=\$(field peak_kib <\"\$tmp/tune_$kind\" | median)"
    eval "tune_play_$kind=\$(field play_peak_kib <\"\$tmp/tune_$kind\" | median)"
done
note tune_reader_ours tune_reader_crafted tune_peak_ours tune_peak_crafted tune_play_ours tune_play_crafted
fi

if [ -n "$only" ]; then
    for v in "${measured[@]}"; do
        printf '%s=%s\n' "$v" "${!v}"
    done
    exit 0
fi

# --- the table ----------------------------------------------------------------
ratio() { awk -v s="$1" -v r="$2" 'BEGIN {if (s <= 0) print "< 1/" int(r / 0.01); else if (s < r) printf "1/%d\n", r / s + 0.5; else printf "%.2f\n", s / r}'; }
ratio_of() { awk -v s="$1" -v r="$2" 'BEGIN {printf "%.2f\n", s / r}'; }
growth() { awk -v a="$1" -v b="$2" -v n=$((games - first_games)) 'BEGIN {printf "%+.1f KiB a game", (b - a) / n}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
cadence_cell() {
    local line=$1
    awk -v m="$(field mean_s <<<"$line")" -v lo="$(field min_s <<<"$line")" \
        -v hi="$(field max_s <<<"$line")" -v t="$(field tick_s <<<"$line")" \
        'BEGIN {printf "%.4f s (%+.2f%%; gaps %.3f..%.3f s)", m, (m - t) / t * 100, lo, hi}'
}
cad_sub_pct=$(awk -v m="$(field mean_s <<<"$cad_sub")" -v t="$(field tick_s <<<"$cad_sub")" \
    'BEGIN {printf "%+.2f%% of TickDelay", (m - t) / t * 100}')

machine="$(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)"
table=$(cat <<EOF
| measure | Pulzan32 | reference | ratio | aim |
|---|---|---|---|---|
| CPU of a waiting game at level 0, over 10 s | $(printf '%.2f' "$wait_sub") s | $(printf '%.2f' "$wait_ref") s, the wait spinning | $(ratio "$wait_sub" "$wait_ref") | under 1/100 |
| CPU of a paused game, over 10 s | $(printf '%.2f' "$pause_sub") s | $(printf '%.2f' "$pause_ref") s, the wait spinning | $(ratio "$pause_sub" "$pause_ref") | under 1/100 |
| wake-ups a second of a waiting game at level 0, sounds off (context switches of all threads, from /proc) | ${wake_waiting} | | | under 4 (the rules need 2) |
| wake-ups a second of a paused game, sounds off | ${wake_paused} | | | 0 |
| wake-ups a second of a paused game, sounds on, the tune playing on through the pause: all threads but the audio device's; the audio device's thread | ${wake_paused_sound}; ${wake_paused_audio} | | | at most 1.5; one a buffer (about 43) |
| wake-ups a second with sounds on, no game and nothing playing (all threads, the 5th to the 15th second after start; the audio device's thread of them) | ${idle_sound}; ${idle_sound_audio} | ${idle_quiet}, the same with sounds off | | 0 (the floor) |
| key to screen: key event at the window to the copy onto picBoard done (median; 90th percentile) | ${key_median} µs; ${key_p90} µs | | | under 1 ms |
| DrawBoard of a fall step (8 tiles and the buffer copy, which repaints only what changed) | ${draw_move} | | ${draw_ratio} | at most 1/4 of a whole-board change |
| DrawBoard of a whole-board change (180 tiles and the copy) | ${draw_whole} | | | |
| the buffer copy alone | ${draw_copy} | | | |
| start-up to the main window shown (HideSplash on) | $(printf '%.0f' "$ms_sub") ms | $(printf '%.0f' "$ms_empty") ms, an empty Qt window | $(ratio_of "$ms_sub" "$ms_empty") | under 1.3 |
| peak memory (maximum resident set) | $(mib "$kib_sub") | $(mib "$kib_empty"), an empty Qt window | $(ratio_of "$kib_sub" "$kib_empty") | under 1.3 |
| start-up and peak memory of a Qt window with one line of text, against the empty window | $(printf '%.0f' "$ms_label") ms; $(mib "$kib_label") | $(printf '%.0f' "$ms_empty") ms; $(mib "$kib_empty"), an empty Qt window | $(ratio_of "$ms_label" "$ms_empty"); $(ratio_of "$kib_label" "$kib_empty") | |
| the game's start-up and peak memory against a Qt window with a menu bar and a line of text | $(printf '%.0f' "$ms_sub") ms; $(mib "$kib_sub") | $(printf '%.0f' "$ms_text") ms; $(mib "$kib_text") | $(ratio_of "$ms_sub" "$ms_text"); $(ratio_of "$kib_sub" "$kib_text") | |
| start-up with sounds on, against the window with a menu bar and a line of text: to the window shown; peak memory by then | $(printf '%.0f' "$ms_sound") ms; $(mib "$mapped_sound") | $(printf '%.0f' "$ms_text") ms; $(mib "$mapped_text") | $(ratio_of "$ms_sound" "$ms_text"); $(ratio_of "$mapped_sound" "$mapped_text") | under 1.1; under 1.05 |
| peak memory with sounds on to half a second after the window showed, the start-up sound's libraries and device included, against that window | $(mib "$kib_sound") | $(mib "$kib_text") | $(ratio_of "$kib_sound" "$kib_text") | |
| start-up and peak memory with sounds on, against sounds off | $(printf '%.0f' "$ms_sound") ms; $(mib "$kib_sound") | $(printf '%.0f' "$ms_sub") ms; $(mib "$kib_sub"), sounds off | $(ratio_of "$ms_sound" "$ms_sub"); $(ratio_of "$kib_sound" "$kib_sub") | |
| peak memory over the whole run of $games games, sounds on (the sound font loaded a second after the start-up sound included) | $(mib "$hwm_sound") | $(mib "$hwm_quiet"), sounds off | $(ratio_of "$hwm_sound" "$hwm_quiet") | |
| resident memory across games, sounds on: after game 1; after game $first_games; after game $games (growth a game from game $first_games on) | $(mib "$rss_sound_1"); $(mib "$rss_sound_first"); $(mib "$rss_sound_last") ($(growth "$rss_sound_first" "$rss_sound_last")) | $(mib "$rss_quiet_1"); $(mib "$rss_quiet_first"); $(mib "$rss_quiet_last") ($(growth "$rss_quiet_first" "$rss_quiet_last")), sounds off | $(ratio_of "$rss_sound_last" "$rss_sound_first") of game $first_games | flat after the first few games |
| resident memory after the first game, sounds on: F2 ${player_wait} s after the window shows (the warm-up brought the sound font in) against F2 as soon as it shows (the tune's load brought it); medians of $runs runs each | $(mib "$rss_late_1") | $(mib "$rss_early_1"), F2 at once | $(awk -v a="$rss_late_1" -v b="$rss_early_1" 'BEGIN {printf "%+.1f MiB", (a - b) / 1024}') | within 1 MiB |
| F2 to the first piece on the screen, the first game of a run, F2 ${player_wait} s after the window shows, sounds on against sounds off (median; 90th percentile of $first_runs runs) | ${spawn_sound_first} ms; ${spawn_sound_first_p90} ms | ${spawn_quiet_first} ms; ${spawn_quiet_first_p90} ms, sounds off | $(ratio_of "$spawn_sound_first" "$spawn_quiet_first") | no wait for the tune |
| F2 to the first piece, the later games, each half a second after the last ended (medians over the runs of each run's median; 90th percentile of 9 games) | ${spawn_sound} ms; ${spawn_sound_p90} ms | ${spawn_quiet} ms; ${spawn_quiet_p90} ms, sounds off | $(ratio_of "$spawn_sound" "$spawn_quiet") | no wait for the tune |
| fall cadence: mean gap between fall steps over 100 steps at level 0 (TickDelay 0.5 s) | $(cadence_cell "$cad_sub") | $(cadence_cell "$cad_ref"), the wait spinning | $cad_sub_pct | within 1% |
| sound: wave call to its first samples handed to the device, a file's first play (median; 90th percentile) | $(latency_cell first) | | | under 25 ms (median) |
| sound: the same for a wave played again (kept decoded) | $(latency_cell again) | | | under 25 ms (median) |
| sound: a landing (MoveDown) to the first samples of its sound | $(latency_cell landing) | | | under 25 ms (median) |
| sound: the tune's play command to its first notes, each play after a close (the first of the 11 waits for the tune to load; a close keeps it loaded) | $(latency_cell tune) | | | |
| the music's threads: the process's threads while the tune plays (by name) | $(field threads_playing <<<"$margin") | | | one for the sound code, one for the device, none for FluidSynth |
| the audio callback during row clears under load (a busy loop on every core; the tune with the row-clear sound every second, 20 s): a buffer's time out of its $(field period_ms <<<"$margin") ms period, largest; 99th percentile; median; buffers over the period | $(field used_max_ms <<<"$margin") ms; $(field used_p99_ms <<<"$margin") ms; $(field used_median_ms <<<"$margin") ms; $(field over_period <<<"$margin") | | | no buffer over the period (an underrun) |
| the audio thread's CPU a buffer in that run, largest; median | $(field cpu_max_ms <<<"$margin") ms; $(field cpu_median_ms <<<"$margin") ms | | | |
| silence at the tune's restart: the silence at the play the game sends 150 s after the first; the tune's own longest rest from a second before it | $(field silence_ms <<<"$restart") ms; $(field longest_rest_ms <<<"$restart") ms | | | 0 (the tune lasts 150 s) |
| the tune's length read from a crafted tune of 8 MiB of tempo changes against ours: the reader's peak above the file's bytes; the process's peak, the bytes included | $(mib "$tune_reader_crafted"); $(mib "$tune_peak_crafted") | $(mib "$tune_reader_ours"); $(mib "$tune_peak_ours"), our tune | $(ratio_of "$tune_reader_crafted" "$tune_reader_ours"); $(ratio_of "$tune_peak_crafted" "$tune_peak_ours") | within 1.5 (the reader's) |
| the sound code playing that tune as a game does (a wave, open, play, two seconds, close), the synthesizer's load included: the process's peak | $(mib "$tune_play_crafted") | $(mib "$tune_play_ours"), our tune | $(ratio_of "$tune_play_crafted" "$tune_play_ours") | |
$(big_row "a settings file of the four keys and 100 MB of blank lines" blank)
$(big_row "a settings file of the four keys and one line of 100 MB" line)
$(big_row "a score file of 100 MB of colons" colons)
EOF
)
notes=$(cat <<EOF
Medians of $runs runs (start-up and memory: $start_runs), subject and reference
interleaved in one run of \`tools/perf/measure.sh\`, release builds, Xvfb,
sounds off unless a row says otherwise, on a shared machine ($machine)
while other builds and test runs kept its cores busy, so the timings are
noisy and the ratios, subject and reference measured turn about, say more
than the times. CPU is utime + stime
from /proc/<pid>/stat while xdotool drives the real program (F2, then P);
peak memory is the maximum resident set of the process from start to its
window shown and closed half a second later. The clock the wait reads is
single-precision seconds since midnight, whose steps are about 8 ms late in
the day, so single gaps scatter by that much around TickDelay while their
mean keeps to it. Sound latency is measured in process through SDL's disk
driver, which takes one buffer of $buffer_frames frames ($buffer_ms ms at $buffer_rate Hz) at
the pace of playback: a sound starts in the next buffer the mixer fills, so
half a buffer late on average and at most one buffer late. That buffer
size keeps the median well under its aim while the audio thread wakes about
43 times a second as a sound plays; half of it would halve the latency and
double those wake-ups, and leave the synthesizer less room on a busy machine.


Sounds on means the settings' Play Sounds on, the game's sound files beside
the program and the probe, and SDL's disk audio driver writing to /dev/null.
The idle wake-ups are the context switches of all the program's threads, read from /proc, from the fifth to the fifteenth second
after start with no game started: the start-up sound has played by then,
and the device rests two seconds after the last sound. The start-up rows
run the same start as the others with sounds on. The peak memory "by the
window shown" is VmHWM read from /proc when the window is mapped; the other
peaks are those of the start to the window shown and closed half a second
later. The start-up sound has the sound libraries loaded and the device
opened on the sound's own thread, 20 ms after the first frame of the
window that stays after start-up has been sent, so neither the window nor
its first frame waits for them or shares the processor with them; their
memory (SDL2 and FluidSynth, with the libraries they are linked with) is
in the half-second peaks; the sound font, a second later,
is not, and the whole run's peak with it is the row of the games. Memory
across games is VmRSS in one run
of the program that plays $games games in a row through xdotool: F2, half
a second of the game with its tune, Archivu > Finar Xuegu, Return on the
end message and on the score table's name box; the same run with sounds off
stands beside it; the whole run's peak includes the sound font, which the
sound code loads a second after the start-up sound, once the window is up,
and which the start-up rows therefore do not hold. F2 to the first piece is
\`pulzan_probe spawn\`: each game started as F2 starts it, at a player's
pace (the first ${player_wait} s after the window shows, after the start-up's
deferred work; the later ones half a second after the last ended), timed
to the copy onto picBoard that shows its first piece; with sounds on the
tune loads and starts in the background, at the first game of a run. The music's rows come from
\`pulzan_music_probe\` on SDL's disk driver: threads counted in
/proc/self/task while the tune plays; a buffer's time is the gap between two
buffers less the driver's pause of one period, that is mixing, synthesis and
any wait for a core, with a busy loop started on every core. FluidSynth's
OpenMP reads the sound font with one thread: when that was chosen, four
such runs each gave, with OpenMP's team of one thread a core, 4 threads
while the tune played, the largest buffer 5.5 to 33.9 ms and 2 buffers over
the period in one run; with one thread, 3 threads, 3.7 to 12.7 ms and none
over, for 0.95 times the CPU (medians 0.44 s against 0.47 s). The restart is
played at the pace of playback, the second play sent 150 s after the first
by the steady clock. The disk driver's pace falls a little behind the clock,
so that play finds the tune a second or two short of its end; a real device
keeps to the clock. A play from a second before the tune's length has
passed since it started, or after its end while the synthesizer still
counts it as playing (two seconds more), starts it again.
EOF
)
verdict() { awk -v v="$1" -v a="$2" -v what="$3" 'BEGIN {printf "- %s: %s against an aim of %s, %s.\n", what, v, a, (v + 0 <= a + 0 ? "met" : "missed")}'; }
notes+=$'\n\nAgainst the aims in this run:\n'
notes+=$(verdict "$idle_sound" 0 "wake-ups a second with sounds on and nothing playing")$'\n'
notes+=$(verdict "$wake_paused_sound" 1.5 "wake-ups a second of a paused game with the tune on, all threads but the audio device's")$'\n'
notes+=$(verdict "$(ratio_of "$ms_sound" "$ms_text")" 1.1 "start-up with sounds on against the menu-bar-and-text window")$'\n'
notes+=$(verdict "$(ratio_of "$mapped_sound" "$mapped_text")" 1.05 "peak memory by the window shown with sounds on against that window")$'\n'
notes+=$(awk -v a="$rss_sound_first" -v b="$rss_sound_last" -v f="$first_games" -v n="$games" \
    'BEGIN {printf "- memory with sounds on from game %d to game %d: %+d KiB (%+.1f KiB a game), against an aim of flat.", f, n, b - a, (b - a) / (n - f)}')$'\n'
notes+=$(awk -v a="$rss_late_1" -v b="$rss_early_1" \
    'BEGIN {d = (a - b) / 1024; printf "- memory after the first game, F2 late against F2 at once: %+.1f MiB, against an aim of within 1 MiB, %s.", d, (d <= 1 && d >= -1) ? "met" : "missed"}')$'\n'
notes+="- buffers over the period under load: $(field over_period <<<"$margin"), against an aim of none."$'\n'
notes+="- silence at the tune's restart: $(field silence_ms <<<"$restart") ms, against an aim of 0."

# Where start-up or memory miss their aim against the empty window, say what
# the game has that the empty window has not, and what text alone costs.
over=$(awk -v a="$ms_sub" -v b="$ms_empty" -v c="$kib_sub" -v d="$kib_empty" \
    'BEGIN {print (a / b >= 1.3 || c / d >= 1.3) ? 1 : 0}')
if [ "$over" = 1 ]; then
    notes+=$'\n\n'$(cat <<'EOF'
The empty window draws no text. The first text a Qt program shows makes
fontconfig read its configuration and find and load a font; the game also
shows its splash before its main window and builds a menu bar. The row of
the window with one line of text shows what text alone costs against the
empty window, and the last row compares the game with the least window
like its own, a menu bar and a line of text. The game reads the fontconfig
configuration on a second thread while it connects to the display, builds
its dialogs only when first used, loads no image plugin at start, and loads
the sound libraries only at the first sound.
EOF
)
fi

printf '%s\n\n%s\n' "$table" "$notes"

if [ "$readme" -eq 1 ]; then
    block=$(printf '<!-- perf:begin -->\n### The program on Xvfb, against references\n\n%s\n\n%s\n<!-- perf:end -->' "$table" "$notes")
    awk -v block="$block" '
        /^<!-- perf:begin -->$/ {skip = 1; if (!done) {print block; done = 1}; next}
        /^<!-- perf:end -->$/ {skip = 0; next}
        skip {next}
        /^## / && inperf && !done {print block; print ""; done = 1}
        /^## Performance/ {inperf = 1}
        /^## / && !/^## Performance/ {inperf = 0}
        {print}
        END {if (!done) {print ""; print block}}
    ' README.md >"$tmp/README.md"
    cp "$tmp/README.md" README.md
    echo "written into README.md" >&2
fi

# --- sound through real sound servers ------------------------------------------
# A script of its own, which writes its own table into README.md: a wave's
# way to the sink of a private PulseAudio and PipeWire, warm and after the
# device's rest, and the wake-ups with the tune on.
servers_args=(--runs "$runs")
[ "$readme" -eq 1 ] || servers_args+=(--no-readme)
tools/perf/sound_servers.sh "${servers_args[@]}"
