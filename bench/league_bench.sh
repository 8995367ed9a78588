#!/usr/bin/env bash
# tarvik-dump --records --html against --records --json over 10,000
# replays, and the board of 100,000 replays with an aliases file of 1,000
# lines against the same board without it.
#
#   bench/league_bench.sh TARVIK_DUMP MAKE_REPLAYS [ROUNDS]
#
# Writes the replays into scratch folders (10,000 named one by one, and a
# folder of 100,000) and warms the page cache; then times round after
# round, rotating which goes first. The aliases file names the replays'
# drivers (six of its lines match) among names that no replay holds, as a
# league's file would. Every figure is the wall time of the whole process.
# Prints "figure<TAB>value" lines: the medians. The scratch folders are
# removed on exit.
set -euo pipefail
export LC_ALL=C

dump=$(realpath "$1")
make_replays=$(realpath "$2")
rounds=${3:-7}

work=$(mktemp -d /tmp/tarvik-bench-league.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/small" "$work/large"
"$make_replays" "$work/small" 10000
"$make_replays" "$work/large" 100000
{
  echo "# the league's drivers"
  printf '%s\n' "M.Keller = Max Keller" "Anna L. = Anna Lindqvist" "J.Dupont = Jean Dupont" \
    "S.Rossi = Sara Rossi" "T.Haas = Tom Haas" "E.Berg = Eva Berg"
  for ((k = 0; k < 994; k++)); do
    printf 'Driver %04d = League Driver %04d\n' "$k" "$k"
  done
} >"$work/aliases.txt"

elapsed_us() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

source "$(dirname "${BASH_SOURCE[0]}")/median.sh"

cd "$work/small"
files=(r*.rpl)
cat -- "${files[@]}" >/dev/null
find "$work/large" -type f -exec cat {} + >/dev/null

commands=(json html board aliases)
run_one() {
  case $1 in
    json) elapsed_us "$dump" --records --json -- "${files[@]}" ;;
    html) elapsed_us "$dump" --records --html -- "${files[@]}" ;;
    board) elapsed_us "$dump" --records "$work/large" ;;
    aliases) elapsed_us "$dump" --records --aliases "$work/aliases.txt" "$work/large" ;;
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

printf 'league.files\t%d\n' "${#files[@]}"
printf 'league.large_files\t%d\n' 100000
printf 'league.alias_lines\t%d\n' "$(grep -vc '^#' "$work/aliases.txt")"
printf 'league.rounds\t%d\n' "$rounds"
for name in "${commands[@]}"; do
  printf 'league.%s_ms\t%s\n' "$name" "$(awk -v u="$(median ${times[$name]})" 'BEGIN { printf "%.1f", u / 1000 }')"
done
