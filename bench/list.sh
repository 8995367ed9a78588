#!/usr/bin/env bash
# The list window's figures under Wine and Xvfb, over 10,000 replays.
#
#   bench/list.sh LIST_BENCH_EXE MAKE_REPLAYS [COUNT] [ROUNDS] [SCANS]
#
# Writes COUNT replays (default 10,000) with make-replays into a scratch
# folder, then runs list_bench (tests/gui/list_bench.cpp) on it in one Wine
# session of its own; list_bench prints the "figure<TAB>value" lines.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "$1")
make_replays=$(realpath "$2")
count=${3:-10000}
rounds=${4:-5}
scans=${5:-10}  # scans in one window whose objects are counted

scratch=$(mktemp -d /tmp/tarvik-bench-list.XXXXXX)
source "$root/scripts/wine-session.sh"
wine_session_start --display
trap 'wine_session_stop; rm -rf "$scratch"' EXIT

mkdir -p "$scratch/replays"
"$make_replays" "$scratch/replays" "$count" >/dev/null
folder="Z:${scratch//\//\\}\\replays"
timeout 1800 wine "$bench" "$folder" "$rounds" "$scans"
