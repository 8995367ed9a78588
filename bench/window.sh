#!/usr/bin/env bash
# The window's start-up under Wine and Xvfb, against the same dialog
# template shown by a program that does nothing else, and an empty dialog.
#
#   bench/window.sh TARVIK_EXE WORK_DIR [ROUNDS]
#
# Builds three small Windows programs into WORK_DIR with mingw: the waiter
# (bench/window/waiter.c), which starts a program with CreateProcess and
# times it until its window shows; the bare program
# (bench/window/bare_dialog.c), Tarvik's main dialog template with its
# resources and manifest and a dialog procedure that does nothing; and the
# floor, an empty dialog (bench/window/empty_dialog.c). In one Wine session
# (a prefix and an Xvfb display of its own, both removed on exit) it then
# starts, round after round and rotating which goes first: tarvik.exe on a
# replay until its caption names the file and its record list holds eight
# rows; tarvik.exe without a file (what the window costs without the load)
# and the bare program, each until it is visible and its record list
# answers; the bare program once more until it is merely visible; and the
# empty dialog until it shows.
#
# The row count is read with a message to the list, which a program answers
# only once it is back in its message loop, after ShowWindow has returned
# (the visible style is set early in ShowWindow). The programs compared
# with tarvik.exe on a replay are therefore timed to the same point; the
# bare program "merely visible" is the figure as it was once taken.
#
# Prints one "figure<TAB>value" line each: the medians, the ratio to the
# empty dialog, the sizes of the programs and the memory of tarvik.exe and
# the empty dialog once idle (from /proc: resident, and private dirty, the
# memory the process itself wrote; private clean pages are left out, as
# they count as shared whenever another Wine process on the machine maps
# the same file).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
tarvik=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
rounds=${3:-21}

cc=i686-w64-mingw32-gcc
"$cc" -O2 -Wall -Wextra -o "$work/waiter.exe" "$root/bench/window/waiter.c" -lpsapi
"$cc" -O2 -Wall -Wextra -mwindows -s -o "$work/empty.exe" "$root/bench/window/empty_dialog.c"
# The resource script's generated headers and manifest: in the build folder
# beside the one tarvik.exe was built in.
generated=$(cd "$(dirname "$tarvik")/../generated" && pwd)
i686-w64-mingw32-windres -I "$root/resources" -I "$generated" -O coff -o "$work/bare_res.o" "$root/resources/tarvik.rc"
"$cc" -O2 -Wall -Wextra -mwindows -s -I "$root/resources" -o "$work/bare.exe" \
  "$root/bench/window/bare_dialog.c" "$work/bare_res.o" -lcomctl32

source "$root/scripts/wine-session.sh"
wine_session_start --display

scratch=$(mktemp -d /tmp/tarvik-bench-window.XXXXXX)
trap 'wine_session_stop; rm -rf "$scratch"' EXIT
cp "$root/samples/schwarzwald.rpl" "$scratch/race.rpl"

windows_path() {
  local path=${1//\//\\}
  printf 'Z:%s' "$path"
}
waiter=$work/waiter.exe
tarvik_command="\"$(windows_path "$tarvik")\" \"$(windows_path "$scratch/race.rpl")\""
empty_command="\"$(windows_path "$work/empty.exe")\""
bare_command="\"$(windows_path "$work/bare.exe")\""

# run_waiter tarvik|nofile|empty HOLD_MS: the waiter's output on stdout.
run_waiter() {
  case $1 in
    tarvik) timeout 60 wine "$waiter" "Tarvik : [race.rpl]" 1030 8 "$2" "$tarvik_command" ;;
    nofile) timeout 60 wine "$waiter" "Tarvik" 1030 0 "$2" "\"$(windows_path "$tarvik")\"" ;;
    empty) timeout 60 wine "$waiter" "Empty" 0 0 "$2" "$empty_command" ;;
    bare) timeout 60 wine "$waiter" "Tarvik" 1030 0 "$2" "$bare_command" ;;
    bare_shown) timeout 60 wine "$waiter" "Tarvik" 0 0 "$2" "$bare_command" ;;
  esac
}

shown_ms() {
  local out
  out=$(run_waiter "$1" 0) || { echo "window: $1 did not show: $out" >&2; exit 1; }
  awk '$1 == "shown_ms" { print $2 }' <<<"$out"
}

source "$(dirname "${BASH_SOURCE[0]}")/median.sh"

# Each program once first: the prefix's files are then in the page cache.
shown_ms tarvik >/dev/null
shown_ms empty >/dev/null
shown_ms bare >/dev/null

programs=(tarvik nofile empty bare bare_shown)
declare -A times=([tarvik]="" [nofile]="" [empty]="" [bare]="" [bare_shown]="")
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < ${#programs[@]}; i++)); do
    name=${programs[(round + i) % ${#programs[@]}]}
    times[$name]+=" $(shown_ms "$name")"
  done
done
tarvik_ms=$(median ${times[tarvik]})
empty_ms=$(median ${times[empty]})
printf 'window.rounds\t%d\n' "$rounds"
printf 'window.tarvik_ms\t%s\n' "$tarvik_ms"
printf 'window.nofile_ms\t%s\n' "$(median ${times[nofile]})"
printf 'window.empty_ms\t%s\n' "$empty_ms"
printf 'window.bare_ms\t%s\n' "$(median ${times[bare]})"
printf 'window.bare_shown_ms\t%s\n' "$(median ${times[bare_shown]})"
printf 'window.ratio\t%s\n' "$(awk -v a="$tarvik_ms" -v b="$empty_ms" 'BEGIN { printf "%.2f", a / b }')"
printf 'size.tarvik_bytes\t%s\n' "$(stat -c %s "$tarvik")"
printf 'size.empty_bytes\t%s\n' "$(stat -c %s "$work/empty.exe")"
printf 'size.bare_bytes\t%s\n' "$(stat -c %s "$work/bare.exe")"

# Memory once idle: the program is started and held open; a second after
# it showed, the waiter prints "idle" and the program's /proc entry (found
# by its name and this session's prefix) is read.
# kib_of FIELD... : the sum of those smaps_rollup fields of one process.
kib_of() {
  local pid=$1
  shift
  awk -v want=" $* " 'index(want, " " substr($1, 1, length($1) - 1) " ") { sum += $2 } END { print sum + 0 }' \
    "/proc/$pid/smaps_rollup"
}

idle_memory() {
  local name=$1 exe=$2 out=$scratch/$1.out pid= p i
  run_waiter "$name" 3000 >"$out" &
  local waiter_job=$!
  for i in $(seq 200); do
    grep -q '^idle' "$out" 2>/dev/null && break
    sleep 0.05
  done
  for p in /proc/[0-9]*; do
    [[ $(cat "$p/comm" 2>/dev/null) == "$exe" ]] || continue
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "$p/environ" 2>/dev/null || continue
    pid=${p#/proc/}
  done
  if [[ -n $pid ]]; then
    printf 'memory.%s.rss_kib\t%s\n' "$name" "$(kib_of "$pid" Rss)"
    printf 'memory.%s.private_kib\t%s\n' "$name" "$(kib_of "$pid" Private_Dirty)"
  else
    echo "window: no $exe process found while it was idle" >&2
  fi
  wait "$waiter_job" || true
}
idle_memory tarvik tarvik.exe
idle_memory empty empty.exe
