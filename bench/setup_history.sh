#!/usr/bin/env bash
# The setup history's figures under Wine and Xvfb, on a list of 100,000
# replays.
#
#   bench/setup_history.sh SETUP_HISTORY_BENCH_EXE MAKE_REPLAYS [COUNT] [ROUNDS]
#
# Writes COUNT replays (default 100,000) with make-replays into a scratch
# folder, then runs setup_history_bench (tests/gui/setup_history_bench.cpp) on it in one
# Wine session of its own; setup_history_bench prints the "figure<TAB>value" lines.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "$1")
make_replays=$(realpath "$2")
count=${3:-100000}
rounds=${4:-21}

scratch=$(mktemp -d /tmp/tarvik-bench-setup-history.XXXXXX)
source "$root/scripts/wine-session.sh"
wine_session_start --display
trap 'wine_session_stop; rm -rf "$scratch"' EXIT

mkdir -p "$scratch/replays"
"$make_replays" "$scratch/replays" "$count" >/dev/null
folder="Z:${scratch//\//\\}\\replays"
timeout 1800 wine "$bench" "$folder" "$rounds" | tr -d '\r'
