#!/usr/bin/env bash
# Runs every benchmark of the game and prints their figures:
#
#   bench/run-all.sh BUILD_DIR [RUNS]
#
# First the windowless logic (Google Benchmark, the median of ten repetitions of a "Hardware" draw,
# a "Minden" draw and a whole round; goal for a "Hardware" draw: under 2 us), then the windows
# (run-window-bench.sh: start to mapped window, peak memory and instructions to the idle window
# against a bare Qt Widgets window and against a plain window with the main window's 24 controls,
# over RUNS interleaved starts, and the latency of a letter guess), last the closing window's save
# and end (run-save-bench.sh, RUNS runs of 200 saves; with --against it compares two builds).
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)

printf 'Machine: %s, %s cores, %s\n' "$(uname -m)" "$(nproc)" \
    "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
printf 'Load average at the start: %s\n\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

printf 'Logic (median of 10 repetitions):\n'
printf '%-22s %14s %14s\n' benchmark 'wall time' 'CPU time'
"$build/bench/vurmalo_bench_logic" --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median / {
        name = $1; sub(/\/repeats:[0-9]+_median$/, "", name); sub(/_median$/, "", name)
        printf "%-22s %11s %-2s %11s %-2s\n", name, $2, $3, $4, $5
    }'
printf '\n'

"$here/run-window-bench.sh" "$build" "$runs"
printf '\n'

printf "The closing window's save, Enter to the list written and the end asked for:\n"
"$here/run-save-bench.sh" "$build" "$runs"
