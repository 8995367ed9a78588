#!/usr/bin/env bash
# A load opens the replay once: strace over the native tarvik-dump on
# complete, short and empty replays counts the opens of each file (text and
# JSON). Fails when any file is opened other than once, or read after a
# second open.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${TARVIK_BUILD_ROOT:-build}/native
cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarvik-dump tarvik-seeds >/dev/null

work=$(mktemp -d /tmp/tarvik-opens.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files"
"$build/tests/tarvik-seeds" "$work/files" >/dev/null
: >"$work/files/empty.rpl"
files=("$work/files/believable.rpl" "$work/files/cut-0104.rpl" "$work/files/random-long.rpl" "$work/files/empty.rpl")
for f in "${files[@]}"; do
  [[ -f $f ]] || { echo "one_open: missing seed file $f" >&2; exit 1; }
done

failed=0
for mode in text json; do
  args=()
  [[ $mode == json ]] && args=(--json)
  strace -f -qq -e trace=open,openat,openat2 -o "$work/trace" \
    "$build/tools/tarvik-dump" "${args[@]}" "${files[@]}" >/dev/null 2>&1 || true
  for f in "${files[@]}"; do
    n=$(grep -cF "\"$f\"" "$work/trace" || true)
    printf 'one_open: %-4s %-16s opened %d time(s)\n' "$mode" "$(basename "$f")" "$n"
    [[ $n -eq 1 ]] || failed=1
  done
done
exit "$failed"
