#!/usr/bin/env bash
# tarvik-dump --records and --copies over 10,000 replays against what they
# are measured by.
#
#   bench/boards_bench.sh TARVIK_DUMP SCAN_REPLAYS MAKE_REPLAYS [ROUNDS]
#
# Writes 10,000 varied replays (no two the same) into a scratch folder and
# warms the page cache; then times in one run, round after round, rotating
# which goes first: tarvik-dump --csv of all the files (the baseline of
# --records), tarvik-dump --records of them as text, --json and --csv,
# tarvik-dump --copies of their folder, and `scan-replays scan` of the same
# folder (the baseline of --copies: the scan alone, rows counted). Every
# figure is the wall time of the whole process. Prints "figure<TAB>value"
# lines: the medians and the ratios. The scratch folder is removed on exit.
set -euo pipefail
export LC_ALL=C

dump=$(realpath "$1")
scan=$(realpath "$2")
make_replays=$(realpath "$3")
rounds=${4:-7}
count=10000

work=$(mktemp -d /tmp/tarvik-bench-boards.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$make_replays" "$work" "$count"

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
groups=$("$dump" --copies --json "$work" | tr -d ' \n')
[[ $groups == "[]" ]] || { echo "boards_bench: the generated replays hold copies" >&2; exit 1; }

commands=(csv records records_json records_csv copies scan)
run_one() {
  case $1 in
    csv) elapsed_us "$dump" --csv -- "${files[@]}" ;;
    records) elapsed_us "$dump" --records -- "${files[@]}" ;;
    records_json) elapsed_us "$dump" --records --json -- "${files[@]}" ;;
    records_csv) elapsed_us "$dump" --records --csv -- "${files[@]}" ;;
    copies) elapsed_us "$dump" --copies "$work" ;;
    scan) elapsed_us "$scan" scan "$work" ;;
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

printf 'boards.files\t%d\n' "${#files[@]}"
printf 'boards.rounds\t%d\n' "$rounds"
for name in "${commands[@]}"; do
  printf 'boards.%s_ms\t%s\n' "$name" "$(awk -v u="$(median ${times[$name]})" 'BEGIN { printf "%.1f", u / 1000 }')"
done
