#!/usr/bin/env bash
# The folder scan against the floor of what it must do.
#
#   bench/scan_bench.sh SCAN_REPLAYS MAKE_REPLAYS [ROUNDS]
#
# Writes 1,000, 10,000 and 100,000 varied replays into scratch folders and
# warms the page cache; then, for each size, times in one run, round after
# round, `scan-replays scan` (ScanReplayFolder: listing, sort, every file
# read and summarized into a row) and `scan-replays read` (the floor: the
# same folder listed, then each file opened, read and closed), alternating
# which goes first; and `scan-replays board` (the scan with every replay's
# records pooled and the boards of best times merged) against the scan. The times are measured inside the program (its start
# and end left out). Prints "figure<TAB>value" lines: the medians, their
# ratio and the cost per file at each size. Then, over the 100,000, the
# scan on 1, 2, 4, 8 and 16 reading threads against the same floor (a
# "scan.100000.threads_N_ms" and "_ratio" line each). The folders are
# removed on exit.
set -euo pipefail
export LC_ALL=C

scan=$(realpath "$1")
make_replays=$(realpath "$2")
rounds=${3:-7}
sizes=(1000 10000 100000)

work=$(mktemp -d /tmp/tarvik-bench-scan.XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/median.sh"

# Microseconds that one mode took over one folder (scan: on $3 threads).
run_us() {
  local out
  out=$("$scan" "$@") || { echo "scan_bench: scan-replays $* failed" >&2; exit 1; }
  echo "${out#*$'\t'}"
}

printf 'scan.rounds\t%d\n' "$rounds"
for count in "${sizes[@]}"; do
  mkdir "$work/$count"
  "$make_replays" "$work/$count" "$count"
  find "$work/$count" -name "*.rpl" -exec cat {} + >/dev/null
  run_us scan "$work/$count" >/dev/null
  run_us read "$work/$count" >/dev/null
  run_us board "$work/$count" >/dev/null
  scan_times=()
  read_times=()
  board_times=()
  for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)); then
      scan_times+=("$(run_us scan "$work/$count")")
      read_times+=("$(run_us read "$work/$count")")
      board_times+=("$(run_us board "$work/$count")")
    else
      board_times+=("$(run_us board "$work/$count")")
      read_times+=("$(run_us read "$work/$count")")
      scan_times+=("$(run_us scan "$work/$count")")
    fi
  done
  scan_us=$(median "${scan_times[@]}")
  read_us=$(median "${read_times[@]}")
  board_us=$(median "${board_times[@]}")
  printf 'scan.%d.board_ms\t%s\n' "$count" "$(awk -v u="$board_us" 'BEGIN { printf "%.1f", u / 1000 }')"
  printf 'scan.%d.scan_ms\t%s\n' "$count" "$(awk -v u="$scan_us" 'BEGIN { printf "%.1f", u / 1000 }')"
  printf 'scan.%d.read_ms\t%s\n' "$count" "$(awk -v u="$read_us" 'BEGIN { printf "%.1f", u / 1000 }')"
  printf 'scan.%d.scan_us_per_file\t%s\n' "$count" "$(awk -v u="$scan_us" -v n="$count" 'BEGIN { printf "%.2f", u / n }')"
  printf 'scan.%d.read_us_per_file\t%s\n' "$count" "$(awk -v u="$read_us" -v n="$count" 'BEGIN { printf "%.2f", u / n }')"
  printf 'scan.%d.ratio\t%s\n' "$count" "$(awk -v a="$scan_us" -v b="$read_us" 'BEGIN { printf "%.2f", a / b }')"
done

# The scan of the 100,000 on more threads, each round beside the floor.
count=${sizes[-1]}
thread_counts=(1 2 4 8 16)
declare -A thread_times
floor_times=()
for threads in "${thread_counts[@]}"; do
  run_us scan "$work/$count" "$threads" >/dev/null
done
for ((round = 0; round < rounds; round++)); do
  floor_times+=("$(run_us read "$work/$count")")
  for threads in "${thread_counts[@]}"; do
    thread_times[$threads]+=" $(run_us scan "$work/$count" "$threads")"
  done
done
floor_us=$(median "${floor_times[@]}")
printf 'scan.%d.threads_floor_ms\t%s\n' "$count" "$(awk -v u="$floor_us" 'BEGIN { printf "%.1f", u / 1000 }')"
for threads in "${thread_counts[@]}"; do
  us=$(median ${thread_times[$threads]})
  printf 'scan.%d.threads_%d_ms\t%s\n' "$count" "$threads" "$(awk -v u="$us" 'BEGIN { printf "%.1f", u / 1000 }')"
  printf 'scan.%d.threads_%d_ratio\t%s\n' "$count" "$threads" "$(awk -v a="$us" -v b="$floor_us" 'BEGIN { printf "%.2f", a / b }')"
done
