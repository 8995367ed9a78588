#!/usr/bin/env bash
# tarvik-dump --diff of 1,000 replays against tarvik-dump --csv of the same
# files.
#
#   bench/diff_bench.sh TARVIK_DUMP MAKE_REPLAYS [ROUNDS]
#
# Writes 1,000 varied replays (bench/make_replays) into a scratch folder and
# warms the page cache; then times in one run, round after round, rotating
# which goes first: tarvik-dump --csv of all the files (the baseline),
# tarvik-dump --diff of them as --json, as text and as --csv. Every figure
# is the wall time of the whole process. Prints "figure<TAB>value" lines:
# the medians and the sizes of the outputs. The scratch folder is removed
# on exit.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/median.sh"

dump=$(realpath "$1")
make_replays=$(realpath "$2")
rounds=${3:-21}
count=1000

work=$(mktemp -d /tmp/tarvik-bench-diff.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$make_replays" "$work" "$count"

elapsed_us() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1 || true  # --diff exits 1: the files differ
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

cd "$work"
files=(r*.rpl)
cat -- "${files[@]}" >/dev/null

commands=(csv diff_json diff_text diff_csv)
run_one() {
  case $1 in
    csv) elapsed_us "$dump" --csv -- "${files[@]}" ;;
    diff_json) elapsed_us "$dump" --diff --json -- "${files[@]}" ;;
    diff_text) elapsed_us "$dump" --diff -- "${files[@]}" ;;
    diff_csv) elapsed_us "$dump" --diff --csv -- "${files[@]}" ;;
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

printf 'diff.files\t%d\n' "${#files[@]}"
printf 'diff.rounds\t%d\n' "$rounds"
printf 'diff.csv_bytes\t%d\n' "$("$dump" --csv -- "${files[@]}" 2>/dev/null | wc -c)"
printf 'diff.diff_json_bytes\t%d\n' "$( ("$dump" --diff --json -- "${files[@]}" 2>/dev/null || true) | wc -c)"
printf 'diff.diff_text_bytes\t%d\n' "$( ("$dump" --diff -- "${files[@]}" 2>/dev/null || true) | wc -c)"
printf 'diff.diff_csv_bytes\t%d\n' "$( ("$dump" --diff --csv -- "${files[@]}" 2>/dev/null || true) | wc -c)"
for name in "${commands[@]}"; do
  printf 'diff.%s_ms\t%s\n' "$name" "$(awk -v u="$(median ${times[$name]})" 'BEGIN { printf "%.1f", u / 1000 }')"
done
