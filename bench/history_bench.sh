#!/usr/bin/env bash
# tarvik-dump --history and --progression over 10,000 replays against
# tarvik-dump --csv of them.
#
#   bench/history_bench.sh TARVIK_DUMP MAKE_REPLAYS [ROUNDS]
#
# Writes 10,000 varied replays (no two the same) into a scratch folder,
# gives them dates an hour apart in an order of their own (not that of
# their names) and warms the page cache; then times in one run, round
# after round, rotating which goes first: tarvik-dump --csv of all the
# files (the baseline), --history of them as text, --json and --csv, and
# --progression. Every figure is the wall time of the whole process.
# Prints "figure<TAB>value" lines: the medians and the size of each
# output. The scratch folder is removed on exit.
set -euo pipefail
export LC_ALL=C

dump=$(realpath "$1")
make_replays=$(realpath "$2")
rounds=${3:-7}
count=10000

work=$(mktemp -d /tmp/tarvik-bench-history.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$make_replays" "$work" "$count"
python3 - "$work" <<'PY'
import os, sys
names = sorted(n for n in os.listdir(sys.argv[1]) if n.endswith(".rpl"))
for k, name in enumerate(names):
    date = 1767225600 + ((k * 7919) % len(names)) * 3600
    os.utime(os.path.join(sys.argv[1], name), (date, date))
PY

elapsed_us() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

source "$(dirname "${BASH_SOURCE[0]}")/median.sh"

cd "$work"
files=(r*.rpl)
cat -- "${files[@]}" >/dev/null

commands=(csv history history_json history_csv progression)
run_one() {
  case $1 in
    csv) elapsed_us "$dump" --csv -- "${files[@]}" ;;
    history) elapsed_us "$dump" --history -- "${files[@]}" ;;
    history_json) elapsed_us "$dump" --history --json -- "${files[@]}" ;;
    history_csv) elapsed_us "$dump" --history --csv -- "${files[@]}" ;;
    progression) elapsed_us "$dump" --progression -- "${files[@]}" ;;
  esac
}

declare -A times=()
for name in "${commands[@]}"; do
  run_one "$name" >/dev/null
  times[$name]=""
done
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < ${#commands[@]}; i++)); do
    name=${commands[(round + i) % ${#commands[@]}]}
    times[$name]+=" $(run_one "$name")"
  done
done

printf 'history.files\t%d\n' "${#files[@]}"
printf 'history.timelines\t%d\n' "$("$dump" --history --json -- "${files[@]}" | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))')"
printf 'history.rounds\t%d\n' "$rounds"
declare -A forms=([csv]="--csv" [history]="--history" [history_json]="--history --json"
                  [history_csv]="--history --csv" [progression]="--progression")
for name in "${commands[@]}"; do
  printf 'history.%s_ms\t%s\n' "$name" "$(awk -v u="$(median ${times[$name]})" 'BEGIN { printf "%.1f", u / 1000 }')"
  # shellcheck disable=SC2086
  printf 'history.%s_mb\t%s\n' "$name" "$("$dump" ${forms[$name]} -- "${files[@]}" 2>/dev/null | wc -c |
    awk '{ printf "%.1f", $1 / 1e6 }')"
done
