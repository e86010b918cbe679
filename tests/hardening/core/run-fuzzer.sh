#!/usr/bin/env bash
# Runs the top-list fuzzer: first once over large generated inputs, then for a bounded time over
# the committed seeds and the corpus it has gathered so far.
# Usage: run-fuzzer.sh FUZZER SEED_DIR WORK_DIR SECONDS
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4

mkdir -p "$work/corpus" "$work/large" "$work/artifacts"

# One line of 10 MB in a few shapes: too large to commit and too slow to mutate, so each is run
# once as it is rather than fed to the mutator.
tail=',75,"Vexo",50,"Vexo",30,"Vexo",15,"Vexo",5\r\n'
letters() { head -c 10000000 /dev/zero | tr '\0' "$1"; }
{ printf '"'; letters A; printf '"'; printf "$tail"; } >"$work/large/quoted-name"
{ letters 9; printf "$tail"; } >"$work/large/bare-digits"
{ printf '"Vexo","'; letters B; } >"$work/large/unclosed-quote"
letters '\230' >"$work/large/undefined-byte"
"$fuzzer" -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" "$work"/large/*

# The mutation run: small inputs, bounded time and memory.
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
