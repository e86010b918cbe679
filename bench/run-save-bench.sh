#!/usr/bin/env bash
# The closing window's save (Enter in the name box to the list written and the program's end
# asked for) and the typing of a name before it, timed by vurmalo_bench_save on the offscreen
# platform:
#
#   bench/run-save-bench.sh [--against BASE_BUILD_DIR] BUILD_DIR [RUNS]
#
# Each run is one process timing 200 saves in new folders and prints its medians. The build runs
# RUNS times (default 15); with --against, a second build (for instance of the main branch) runs
# as often, interleaved with it and alternating which goes first, so that both meet the same load.
# Printed: for each build the median of the runs' medians and their spread (lowest and highest),
# and the ratio of the medians. A save ends with the list and its folder synced to the disk, so
# its time follows the disk and whatever else writes to it; compare builds only within one run of
# this script, and with TMPDIR on a disk: on a memory file system a sync costs nothing.
set -euo pipefail

usage() {
    echo "usage: $0 [--against BASE_BUILD_DIR] BUILD_DIR [RUNS]" >&2
    exit 2
}
base=
if [[ ${1:-} == --against ]]; then
    [[ $# -ge 2 ]] || usage
    base=$(realpath -- "$2")
    shift 2
fi
[[ $# -ge 1 && $# -le 2 ]] || usage
build=$(realpath -- "$1")
runs=${2:-15}
((runs >= 3)) || {
    echo "use at least 3 runs" >&2
    exit 2
}
for dir in "$build" ${base:+"$base"}; do
    [[ -x $dir/bench/vurmalo_bench_save ]] || {
        echo "missing $dir/bench/vurmalo_bench_save: build the game with VURMALO_BENCH=ON" >&2
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-save-bench.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# run_once NAME BUILD: one process; appends its two medians to NAME.save and NAME.typing.
run_once() {
    local out
    out=$(cd "$work" && timeout 300 "$2/bench/vurmalo_bench_save" --rounds 200 2>"$work/$1.err") || {
        echo "the $1 run failed:" >&2
        tail -n 5 "$work/$1.err" >&2
        exit 1
    }
    sed -n 's/^save_and_end: .*median_us=\([0-9.]*\).*/\1/p' <<<"$out" >>"$work/$1.save"
    sed -n 's/^typing_11_keys: .*median_us=\([0-9.]*\).*/\1/p' <<<"$out" >>"$work/$1.typing"
}

# summary FILE: the median of the values, then the lowest and the highest.
summary() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'
}

names=(new)
[[ -n $base ]] && names=(new base)
echo "$runs runs of 200 saves for each build${base:+, interleaved}; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 1; i <= runs; ++i)); do
    if [[ -z $base ]]; then
        run_once new "$build"
    elif ((i % 2)); then
        run_once new "$build"
        run_once base "$base"
    else
        run_once base "$base"
        run_once new "$build"
    fi
done

printf '\n%-16s %-6s %12s %12s %12s\n' measure build 'median us' 'lowest us' 'highest us'
for what in save typing; do
    label=save_and_end
    [[ $what == typing ]] && label=typing_11_keys
    for name in "${names[@]}"; do
        read -r median low high < <(summary "$work/$name.$what")
        printf '%-16s %-6s %12s %12s %12s\n' "$label" "$name" "$median" "$low" "$high"
    done
    if [[ -n $base ]]; then
        new_median=$(summary "$work/new.$what" | cut -d' ' -f1)
        base_median=$(summary "$work/base.$what" | cut -d' ' -f1)
        awk -v n="$new_median" -v b="$base_median" -v l="$label" \
            'BEGIN { printf "%-16s ratio new/base of the medians: %.3f\n", l, n / b }'
    fi
done
echo "(load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
