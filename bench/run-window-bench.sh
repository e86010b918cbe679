#!/usr/bin/env bash
# Window benchmarks of the game against a bare Qt Widgets program of the same window size:
#
#   bench/run-window-bench.sh BUILD_DIR [RUNS]
#
# On a private Xvfb (no window manager), vurmalo_bench_startup starts each program RUNS times
# (default 15), interleaved and alternating which goes first, and reports for each run the time
# from the start of the process to the MapNotify of its main window and to its first frame, and
# its peak resident memory (VmHWM and wait4's maxrss). Each game run starts in a new empty folder,
# so it writes the default top list as on a first start. One discarded run of each warms the
# caches first. Where valgrind is installed, callgrind then counts the instructions of one start
# of each. Last, vurmalo_bench_guess times letter guesses in the real main window.
#
# Goals: the game's start and peak memory at most 1.25 times the bare program's (medians), one
# letter guess under 1 ms (median).
#
# Wall times follow whatever else the machine is doing; on a busy machine, as root,
# `nice -n -20 bench/run-window-bench.sh BUILD_DIR` keeps them steadier. The processor time, the
# memory and the instruction counts hardly move with the load.
set -euo pipefail

[[ $# -ge 1 && $# -le 2 ]] || {
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
}
build=$(realpath -- "$1")
runs=${2:-15}
((runs >= 10)) || {
    echo "use at least 10 runs" >&2
    exit 2
}
game=$build/src/app/vurmalo
bare=$build/bench/vurmalo_bench_bare
probe=$build/bench/vurmalo_bench_startup
guess=$build/bench/vurmalo_bench_guess
for program in "$game" "$bare" "$probe" "$guess"; do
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

echo "Xvfb $DISPLAY, $runs runs of each program, interleaved"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
run_once bare "$bare"
run_once game "$game"
rm -f "$work/bare.txt" "$work/game.txt"
for ((i = 1; i <= runs; ++i)); do
    if ((i % 2)); then
        run_once bare "$bare"
        run_once game "$game"
    else
        run_once game "$game"
        run_once bare "$bare"
    fi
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

printf '\n%-11s %11s %11s %7s   %11s %11s %7s\n' measure 'bare med' 'game med' ratio \
    'bare min' 'game min' ratio
verdict=met
for field in map_ms paint_ms cpu_ms hwm_kib maxrss_kib; do
    b=$(median "$work/bare.txt" "$field")
    g=$(median "$work/game.txt" "$field")
    r=$(ratio "$g" "$b")
    bmin=$(minimum "$work/bare.txt" "$field")
    gmin=$(minimum "$work/game.txt" "$field")
    printf '%-11s %11s %11s %7s   %11s %11s %7s\n' "$field" "$b" "$g" "$r" "$bmin" "$gmin" \
        "$(ratio "$gmin" "$bmin")"
    if [[ $field == map_ms || $field == hwm_kib ]] && awk -v r="$r" 'BEGIN { exit !(r > 1.25) }'; then
        verdict=missed
    fi
done
echo "(goal: median ratios of map_ms and hwm_kib at most 1.25: $verdict)"
echo "(load average during the runs: $load_before -> $(cut -d' ' -f1-3 /proc/loadavg); wall times"
echo " spread with other work on the machine, cpu_ms and the memory much less)"
printf '\nAll runs, bare:\n'
cat "$work/bare.txt"
printf 'All runs, game:\n'
cat "$work/game.txt"

# Instructions executed from the start to the idle window, counted by callgrind: the same in every
# run whatever else the machine does, so the ratio shows what the wall times above blur.
if command -v valgrind >/dev/null; then
    printf '\nInstructions from the start to the idle window (callgrind, one run each):\n'
    for name in bare game; do
        program=$bare
        [[ $name == game ]] && program=$game
        folder=$(mktemp -d "$work/run.XXXXXX")
        (cd "$folder" && timeout 300 "$probe" --settle-ms 3000 "$(command -v valgrind)" \
            --tool=callgrind --callgrind-out-file="$work/$name.callgrind" "$program") \
            >/dev/null 2>&1 || echo "the $name run under callgrind failed" >&2
        sed -n 's/^summary: //p' "$work/$name.callgrind" >"$work/$name.instructions"
    done
    bare_ir=$(cat "$work/bare.instructions")
    game_ir=$(cat "$work/game.instructions")
    printf 'bare %s  game %s  ratio %s\n' "$bare_ir" "$game_ir" "$(ratio "$game_ir" "$bare_ir")"
fi

printf '\nLetter guess, key press to repainted window (goal: median under 1000 us):\n'
(cd "$work" && timeout 120 "$guess" --rounds 300)
printf '\nThe same with the whole window repainted in each span:\n'
(cd "$work" && timeout 120 "$guess" --rounds 300 --full-repaint)
