#!/usr/bin/env bash
# tarvik-dump --records (text, --json, --csv) over a folder of 100,000
# varied replays against tarvik-dump --csv of the same folder, read with
# -j 1 and with the default threads.
#
#   bench/records_bench.sh TARVIK_DUMP MAKE_REPLAYS [ROUNDS] [COUNT]
#
# Writes COUNT (default 100,000) varied replays into a scratch folder and
# warms the page cache; then times in one run, round after round, rotating
# which goes first, each form with -j 1 and with the default threads. Every
# figure is taken from outside the process: the wall time of the whole
# process (the median of the rounds) and its peak resident memory as
# /usr/bin/time reports it (the largest of the rounds). Prints
# "figure<TAB>value" lines: the medians, the memory a file and the ratios
# to --csv. The scratch folder is removed on exit.
set -euo pipefail
export LC_ALL=C
here=$(dirname "$(realpath "$0")")
# shellcheck source=median.sh
source "$here/median.sh"

dump=$(realpath "$1")
make_replays=$(realpath "$2")
rounds=${3:-5}
count=${4:-100000}

work=$(mktemp -d /tmp/tarvik-bench-records.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/replays"
"$make_replays" "$work/replays" "$count"
find "$work/replays" -name "*.rpl" -exec cat {} + >/dev/null

# Runs the dump once: prints "microseconds kilobytes".
measure() {
  local start=$EPOCHREALTIME end
  /usr/bin/time -f %M -o "$work/rss" "$dump" "$@" "$work/replays" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo "$((${end/./} - ${start/./})) $(tail -n 1 "$work/rss")"
}

forms=(csv records records_json records_csv)
declare -A arguments=([csv]="--csv" [records]="--records" [records_json]="--records --json"
                      [records_csv]="--records --csv")
threads=(1 default)
declare -A times=() peaks=()
names=()
for form in "${forms[@]}"; do
  for j in "${threads[@]}"; do
    names+=("$form.j$j")
    times[$form.j$j]=""
    peaks[$form.j$j]=0
  done
done
run_one() {
  local name=$1 form=${1%.j*} j=${1##*.j} result
  local -a args
  read -r -a args <<<"${arguments[$form]}"
  [[ $j == default ]] || args+=(-j "$j")
  result=$(measure "${args[@]}")
  times[$name]+=" ${result% *}"
  ((${result#* } > ${peaks[$name]})) && peaks[$name]=${result#* }
  return 0
}
for name in "${names[@]}"; do
  run_one "$name"
  times[$name]=""
done
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < ${#names[@]}; i++)); do
    run_one "${names[(round + i) % ${#names[@]}]}"
  done
done

printf 'records100k.files\t%d\n' "$count"
printf 'records100k.rounds\t%d\n' "$rounds"
for name in "${names[@]}"; do
  ms=$(awk -v u="$(median ${times[$name]})" 'BEGIN { printf "%.1f", u / 1000 }')
  printf 'records100k.%s_ms\t%s\n' "$name" "$ms"
  printf 'records100k.%s_peak_kb\t%s\n' "$name" "${peaks[$name]}"
  printf 'records100k.%s_bytes_per_file\t%s\n' "$name" \
    "$(awk -v k="${peaks[$name]}" -v n="$count" 'BEGIN { printf "%.0f", k * 1024 / n }')"
done
for j in "${threads[@]}"; do
  base=$(median ${times[csv.j$j]})
  for form in records records_json records_csv; do
    printf 'records100k.%s.j%s_vs_csv\t%s\n' "$form" "$j" \
      "$(awk -v a="$(median ${times[$form.j$j]})" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
  done
done
