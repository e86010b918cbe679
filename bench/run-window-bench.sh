#!/usr/bin/env bash
# Window benchmarks of the game against two plain Qt Widgets programs with a window of the same
# size: the bare window (BareWindow.cpp: four labels and four text boxes) and the controls window
# (ControlsWindow.cpp: the main window's 24 controls and captions in Qt's default face, palette and
# style). The first is the cost of a Qt window at all; against the second the game's extra is the
# cost of its own choices (its face, colours and game).
#
#   bench/run-window-bench.sh BUILD_DIR [RUNS]
#
# On a private Xvfb (no window manager), vurmalo_bench_startup starts each program RUNS times
# (default 15), interleaved, the order turning by one program each round, and reports for each run
# the time from the start of the process to the MapNotify of its main window and to its first
# frame, and its peak resident memory (VmHWM and wait4's maxrss). Each run starts in a new empty
# folder, so the game writes the default top list as on a first start. One discarded run of each
# warms the caches first. Where valgrind is installed, callgrind then counts the instructions from
# the start to the idle window, three runs of each program (the game draws a puzzle at random, and
# its letters move the count by a few tenths of a percent). Last, vurmalo_bench_guess times letter
# guesses in the real main window.
#
# Goals against the bare window (medians): start to mapped window at most 1.10 times, peak memory
# at most 1.08 times, instructions at most 1.35 times; a letter guess under 1 ms.
#
# Wall times follow whatever else the machine is doing; on a busy machine, as root,
# `nice -n -20 bench/run-window-bench.sh BUILD_DIR` keeps them steadier. The processor time, the
# memory and the instruction counts hardly move with the load.
set -euo pipefail

[[ $# -ge 1 && $# -le 2 ]] || {
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
}
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -- "$1")
runs=${2:-15}
((runs >= 10)) || {
    echo "use at least 10 runs" >&2
    exit 2
}
game=$build/src/app/vurmalo
bare=$build/bench/vurmalo_bench_bare
controls=$build/bench/vurmalo_bench_controls
probe=$build/bench/vurmalo_bench_startup
guess=$build/bench/vurmalo_bench_guess
for program in "$game" "$bare" "$controls" "$probe" "$guess"; do
    [[ -x $program ]] || {
        echo "missing $program: build the game with VURMALO_BENCH=ON" >&2
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-bench.XXXXXX")
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -br: a black root, which the probe tells a window's first frame from.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$work/displayfd" || {
    echo "Xvfb did not start" >&2
    exit 1
}
export DISPLAY=:$number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# run_once NAME PROGRAM: one measured start in a new empty folder; appends the probe's line.
run_once() {
    local folder
    folder=$(mktemp -d "$work/run.XXXXXX")
    local line
    line=$(cd "$folder" && timeout 60 "$probe" "$2" 2>>"$work/$1.err") || {
        echo "the $1 run failed:" >&2
        tail -n 5 "$work/$1.err" >&2
        exit 1
    }
    echo "$line" >>"$work/$1.txt"
    rm -rf -- "$folder"
}

# The programs measured, by name.
names=(bare controls game)
declare -A programs=([bare]=$bare [controls]=$controls [game]=$game)

echo "Xvfb $DISPLAY, $runs runs of each program, interleaved"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for name in "${names[@]}"; do
    run_once "$name" "${programs[$name]}"
    rm -f "$work/$name.txt"
done
for ((i = 0; i < runs; ++i)); do
    for ((j = 0; j < ${#names[@]}; ++j)); do
        name=${names[(i + j) % ${#names[@]}]}
        run_once "$name" "${programs[$name]}"
    done
done

# values FILE FIELD: the field's values of every run, sorted.
values() {
    sed -n "s/.*\\b$2=\\([0-9.]*\\).*/\\1/p" "$1" | sort -g
}
median() {
    values "$1" "$2" |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
minimum() {
    values "$1" "$2" | head -n 1
}
ratio() {
    awk -v g="$1" -v b="$2" 'BEGIN { printf "%.3f", g / b }'
}

printf '\nMedians of the runs (lowest in brackets), and the game against the bare and the controls window:\n'
printf '%-11s %19s %19s %19s %7s %9s\n' measure bare controls game '/bare' '/controls'
verdict=met
for field in map_ms paint_ms cpu_ms hwm_kib maxrss_kib; do
    declare -A med=() low=()
    for name in "${names[@]}"; do
        med[$name]=$(median "$work/$name.txt" "$field")
        low[$name]=$(minimum "$work/$name.txt" "$field")
    done
    r=$(ratio "${med[game]}" "${med[bare]}")
    printf '%-11s %9s (%7s) %9s (%7s) %9s (%7s) %7s %9s\n' "$field" \
        "${med[bare]}" "${low[bare]}" "${med[controls]}" "${low[controls]}" \
        "${med[game]}" "${low[game]}" "$r" "$(ratio "${med[game]}" "${med[controls]}")"
    if [[ $field == map_ms ]] && awk -v r="$r" 'BEGIN { exit !(r > 1.10) }'; then
        verdict=missed
    fi
    if [[ $field == hwm_kib ]] && awk -v r="$r" 'BEGIN { exit !(r > 1.08) }'; then
        verdict=missed
    fi
done
echo "(goal: median ratios to the bare window of map_ms at most 1.10 and of hwm_kib at most 1.08:"
echo " $verdict)"
echo "(load average during the runs: $load_before -> $(cut -d' ' -f1-3 /proc/loadavg); wall times"
echo " spread with other work on the machine, cpu_ms and the memory much less)"
for name in "${names[@]}"; do
    printf '\nAll runs, %s:\n' "$name"
    cat "$work/$name.txt"
done

# Instructions executed from the start to the idle window, counted by callgrind: the same in every
# run whatever else the machine does, so the ratio shows what the wall times above blur.
if command -v valgrind >/dev/null; then
    printf '\nInstructions from the start to the idle window (callgrind, three runs each, the median):\n'
    declare -A instructions=()
    for name in "${names[@]}"; do
        : >"$work/$name.instructions"
        for ((i = 1; i <= 3; ++i)); do
            folder=$(mktemp -d "$work/run.XXXXXX")
            out=$work/$name.$i.callgrind
            (cd "$folder" && timeout 300 "$probe" --settle-ms 3000 "$(command -v valgrind)" \
                --tool=callgrind --callgrind-out-file="$out" "${programs[$name]}") \
                >/dev/null 2>&1 || echo "the $name run under callgrind failed" >&2
            sed -n 's/^summary: //p' "$out" >>"$work/$name.instructions"
        done
        instructions[$name]=$(sort -g "$work/$name.instructions" | sed -n 2p)
        printf '%-9s %11s   (runs: %s)\n' "$name" "${instructions[$name]}" \
            "$(tr '\n' ' ' <"$work/$name.instructions")"
    done
    printf 'game/bare %s  game/controls %s  (goal: game/bare at most 1.35)\n' \
        "$(ratio "${instructions[game]}" "${instructions[bare]}")" \
        "$(ratio "${instructions[game]}" "${instructions[controls]}")"
fi

printf '\nLetter guess, key press to repainted window (goal: median under 1000 us):\n'
(cd "$work" && timeout 120 "$guess" --rounds 300)
printf '\nThe same with the whole window repainted in each span:\n'
(cd "$work" && timeout 120 "$guess" --rounds 300 --full-repaint)
# With Qt's accessibility on, as a screen reader has it: on an X server of its own with a session
# bus, an accessibility bus and its registry.
printf '\nLetter guess with Qt'"'"'s accessibility on (goal: median under 1000 us):\n'
(cd "$work" && timeout 120 bash "$here/../tests/a11y/with-accessibility-bus.sh" "$guess" \
    --rounds 300 | grep -v '^\[')
