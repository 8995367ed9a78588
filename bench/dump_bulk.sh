#!/usr/bin/env bash
# tarvik-dump over many replays against the floor of a dump, and against
# cat of the same files; tarvik-dump --fields against xxd.
#
#   bench/dump_bulk.sh TARVIK_DUMP MAKE_REPLAYS DUMP_FLOOR [ROUNDS]
#
# Writes 10,000 varied replays (and 1,000 more) into a scratch folder, warms
# the page cache, then times in one run, round after round, cat of all the
# files to /dev/null, tarvik-dump over all of them (text, --json, --csv),
# tarvik-dump of their folder, and for each form its floor (dump-floor: an
# open+read+close of each file and as many bytes written as that form
# writes, in 64 KiB writes), rotating which goes first. Then, over the
# 1,000, tarvik-dump --fields against xxd of the same files (one run of
# xxd over them concatenated beforehand). Prints one "figure<TAB>value"
# line each: the medians, the ratios, the peak memory (max RSS) for 1,000
# and 10,000 files, beside that of cat and of true given the same
# arguments, and (with strace) the system calls per file. The scratch
# folder is removed on exit.
set -euo pipefail
export LC_ALL=C

dump=$(realpath "$1")
make_replays=$(realpath "$2")
floor=$(realpath "$3")
rounds=${4:-7}

work=$(mktemp -d /tmp/tarvik-bench-dump.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/10000" "$work/1000"
"$make_replays" "$work/10000" 10000
"$make_replays" "$work/1000" 1000

# Microseconds of wall time taken by one command, its output discarded.
elapsed_us() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

source "$(dirname "${BASH_SOURCE[0]}")/median.sh"

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Median over five runs of the peak resident memory (KiB) of one command.
peak_kib() {
  local runs=() i
  for i in 1 2 3 4 5; do
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
    runs+=("$(cat "$work/rss")")
  done
  median "${runs[@]}"
}

# System calls per file: strace's total over the files, divided.
syscalls_per_file() {
  local count=$1
  shift
  strace -c -o "$work/strace" "$@" >/dev/null 2>&1
  awk -v n="$count" '$NF == "total" { printf "%.1f", $4 / n }' "$work/strace"
}

cd "$work/10000"
files=(r*.rpl)
# Every file read once: the rounds then all read from the page cache.
cat -- "${files[@]}" >/dev/null
"$dump" -- "${files[@]}" >/dev/null 2>&1 || { echo "dump_bulk: tarvik-dump failed" >&2; exit 1; }

# The bytes each form writes, for its floor.
text_bytes=$("$dump" -- "${files[@]}" 2>/dev/null | wc -c)
json_bytes=$("$dump" --json -- "${files[@]}" 2>/dev/null | wc -c)
csv_bytes=$("$dump" --csv -- "${files[@]}" 2>/dev/null | wc -c)
[[ $("$floor" "$text_bytes" "${files[@]}" | wc -c) -eq $text_bytes ]] ||
  { echo "dump_bulk: dump-floor wrote another number of bytes" >&2; exit 1; }

commands=(cat text json csv text_j1 json_j1 csv_j1 folder floor_text floor_json floor_csv)
run_one() {
  case $1 in
    cat) elapsed_us cat -- "${files[@]}" ;;
    text) elapsed_us "$dump" -- "${files[@]}" ;;
    json) elapsed_us "$dump" --json -- "${files[@]}" ;;
    csv) elapsed_us "$dump" --csv -- "${files[@]}" ;;
    text_j1) elapsed_us "$dump" -j 1 -- "${files[@]}" ;;
    json_j1) elapsed_us "$dump" -j 1 --json -- "${files[@]}" ;;
    csv_j1) elapsed_us "$dump" -j 1 --csv -- "${files[@]}" ;;
    folder) elapsed_us "$dump" -- "$work/10000" ;;
    floor_text) elapsed_us "$floor" "$text_bytes" "${files[@]}" ;;
    floor_json) elapsed_us "$floor" "$json_bytes" "${files[@]}" ;;
    floor_csv) elapsed_us "$floor" "$csv_bytes" "${files[@]}" ;;
  esac
}

declare -A times=([cat]="" [text]="" [json]="" [csv]="" [text_j1]="" [json_j1]="" [csv_j1]="" [folder]=""
  [floor_text]="" [floor_json]="" [floor_csv]="")
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < ${#commands[@]}; i++)); do
    name=${commands[(round + i) % ${#commands[@]}]}
    times[$name]+=" $(run_one "$name")"
  done
done

cat_us=$(median ${times[cat]})
text_us=$(median ${times[text]})
json_us=$(median ${times[json]})
csv_us=$(median ${times[csv]})
folder_us=$(median ${times[folder]})
printf 'bulk.files\t%d\n' "${#files[@]}"
printf 'bulk.rounds\t%d\n' "$rounds"
printf 'bulk.cat_ms\t%s\n' "$(awk -v u="$cat_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'bulk.text_ms\t%s\n' "$(awk -v u="$text_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'bulk.json_ms\t%s\n' "$(awk -v u="$json_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'bulk.csv_ms\t%s\n' "$(awk -v u="$csv_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'bulk.folder_ms\t%s\n' "$(awk -v u="$folder_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'bulk.text_ratio\t%s\n' "$(ratio "$text_us" "$cat_us")"
printf 'bulk.json_ratio\t%s\n' "$(ratio "$json_us" "$cat_us")"
printf 'bulk.csv_ratio\t%s\n' "$(ratio "$csv_us" "$cat_us")"
printf 'bulk.folder_ratio\t%s\n' "$(ratio "$folder_us" "$cat_us")"
printf 'bulk.threads\t%s\n' "$(nproc)"
for form in text json csv; do
  printf 'bulk.%s_j1_ms\t%s\n' "$form" "$(awk -v u="$(median ${times[${form}_j1]})" 'BEGIN { printf "%.1f", u / 1000 }')"
  printf 'bulk.floor_%s_ms\t%s\n' "$form" \
    "$(awk -v u="$(median ${times[floor_$form]})" 'BEGIN { printf "%.1f", u / 1000 }')"
done
printf 'bulk.text_bytes\t%s\n' "$text_bytes"
printf 'bulk.json_bytes\t%s\n' "$json_bytes"
printf 'bulk.csv_bytes\t%s\n' "$csv_bytes"

# tarvik-dump --fields of 1,000 files against xxd of the same bytes.
cd "$work/1000"
small=(r*.rpl)
cat -- "${small[@]}" >"$work/all.bin"
"$dump" --fields -- "${small[@]}" >/dev/null 2>&1
fields_times=""
xxd_times=""
for ((round = 0; round < rounds; round++)); do
  if ((round % 2 == 0)); then
    fields_times+=" $(elapsed_us "$dump" --fields -- "${small[@]}")"
    xxd_times+=" $(elapsed_us xxd "$work/all.bin")"
  else
    xxd_times+=" $(elapsed_us xxd "$work/all.bin")"
    fields_times+=" $(elapsed_us "$dump" --fields -- "${small[@]}")"
  fi
done
printf 'fields.files\t%d\n' "${#small[@]}"
printf 'fields.dump_ms\t%s\n' "$(awk -v u="$(median $fields_times)" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'fields.xxd_ms\t%s\n' "$(awk -v u="$(median $xxd_times)" 'BEGIN { printf "%.1f", u / 1000 }')"
printf 'fields.dump_bytes\t%s\n' "$("$dump" --fields -- "${small[@]}" | wc -c)"
printf 'fields.xxd_bytes\t%s\n' "$(xxd "$work/all.bin" | wc -c)"

for count in 1000 10000; do
  cd "$work/$count"
  set -- r*.rpl
  # true does nothing: what it needs grows with the argument list alone.
  printf 'rss.true.%d_kib\t%s\n' "$count" "$(peak_kib true -- "$@")"
  printf 'rss.cat.%d_kib\t%s\n' "$count" "$(peak_kib cat -- "$@")"
  printf 'rss.text.%d_kib\t%s\n' "$count" "$(peak_kib "$dump" -- "$@")"
  printf 'rss.json.%d_kib\t%s\n' "$count" "$(peak_kib "$dump" --json -- "$@")"
  printf 'rss.csv.%d_kib\t%s\n' "$count" "$(peak_kib "$dump" --csv -- "$@")"
  printf 'rss.folder.%d_kib\t%s\n' "$count" "$(peak_kib "$dump" -- "$work/$count")"
done

if command -v strace >/dev/null; then
  cd "$work/1000"
  set -- r*.rpl
  printf 'syscalls.cat_per_file\t%s\n' "$(syscalls_per_file 1000 cat -- "$@")"
  printf 'syscalls.text_per_file\t%s\n' "$(syscalls_per_file 1000 "$dump" -- "$@")"
fi
