#!/usr/bin/env bash
# The list window at rest and while typing, measured from outside the
# process under Wine and Xvfb.
#
#   bench/rest.sh TARVIK_EXE FILTER_TYPIST_EXE MAKE_REPLAYS [COUNT] [QUIET_S]
#
# For 10,000 and COUNT (default 100,000) replays written by make-replays:
# tarvik.exe is started on the folder (its list window in front) in a Wine
# session of its own; filter-typist (tests/gui/filter_typist.cpp), another
# process, waits until the rows stop growing and types words into the
# filter, a key every 100 ms and all keys at once, and tells how long each
# word took to settle after its last key. Then, with nothing changing, the
# process's resident memory (VmRSS) and its CPU time (utime + stime of
# /proc/PID/stat, all its threads) over QUIET_S seconds (default 60) are
# read from the system, and wineserver's too.
#
# Prints "figure<TAB>value" lines: rest.N.cpu_pct (% of one core at rest),
# rest.N.server_cpu_pct (when wineserver is found by its prefix), rest.N.rss_kib, rest.N.typed_ms (slowest settle of
# a word, a key every 100 ms), rest.N.burst_ms (the same, keys queued at
# once); and rest.rss_bytes_per_row, resident growth per row from 10,000 to
# COUNT rows.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
tarvik=$(realpath "$1")
typist=$(realpath "$2")
make_replays=$(realpath "$3")
count=${4:-100000}
quiet=${5:-60}
words=(keller dupont schwarzwald auvergne rpl)

scratch=$(mktemp -d /tmp/tarvik-bench-rest.XXXXXX)
source "$root/scripts/wine-session.sh"
wine_session_start --display
trap 'wine_session_stop; rm -rf "$scratch"' EXIT

# pid_of COMM: the process of that name in this session's prefix.
pid_of() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(cat "$p/comm" 2>/dev/null) == "$1" ]] || continue
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "$p/environ" 2>/dev/null || continue
    echo "${p#/proc/}"
    return 0
  done
  return 1
}

# ticks_of PID: its user and system time so far, in clock ticks.
ticks_of() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

slowest() {
  awk -F'\t' 'NF == 3 && $2 > max { max = $2 } END { printf "%.1f\n", max }'
}

declare -A rss
for n in 10000 "$count"; do
  mkdir -p "$scratch/r$n"
  "$make_replays" "$scratch/r$n" "$n" >/dev/null
  folder="Z:${scratch//\//\\}\\r$n"
  wine "$tarvik" "$folder" >/dev/null 2>&1 &
  job=$!
  pid=
  for i in $(seq 600); do
    pid=$(pid_of tarvik.exe) && break
    sleep 0.1
  done
  [[ -n $pid ]] || { echo "rest: no tarvik.exe process" >&2; exit 1; }
  timeout 900 wine "$typist" 100 "${words[@]}" | tr -d '\r' >"$scratch/typed$n"
  timeout 900 wine "$typist" 0 "${words[@]}" | tr -d '\r' >"$scratch/burst$n"
  sleep 5
  server=$(pid_of wineserver || true)
  rss[$n]=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  before=$(ticks_of "$pid")
  server_before=$([[ -n $server ]] && ticks_of "$server" || echo 0)
  sleep "$quiet"
  after=$(ticks_of "$pid")
  server_after=$([[ -n $server ]] && ticks_of "$server" || echo 0)
  hz=$(getconf CLK_TCK)
  printf 'rest.%s.cpu_pct\t%.3f\n' "$n" "$(echo "($after - $before) * 100 / $hz / $quiet" | bc -l)"
  if [[ -n $server ]]; then
    printf 'rest.%s.server_cpu_pct\t%.3f\n' "$n" "$(echo "($server_after - $server_before) * 100 / $hz / $quiet" | bc -l)"
  fi
  printf 'rest.%s.rss_kib\t%s\n' "$n" "${rss[$n]}"
  printf 'rest.%s.typed_ms\t%s\n' "$n" "$(slowest <"$scratch/typed$n")"
  printf 'rest.%s.burst_ms\t%s\n' "$n" "$(slowest <"$scratch/burst$n")"
  kill "$pid" 2>/dev/null || true
  wait "$job" 2>/dev/null || true
  sed "s/^/rest.$n.word\t/" "$scratch/typed$n" >&2
done
printf 'rest.rss_bytes_per_row\t%.0f\n' "$(echo "(${rss[$count]} - ${rss[10000]}) * 1024 / ($count - 10000)" | bc -l)"
