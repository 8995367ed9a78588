#!/usr/bin/env bash
# valgrind (memcheck, full leak check) over the native tarvik-dump, as text
# and as JSON, on the files tarvik-seeds writes with the fixture writer:
# complete files, the believable file cut at every field boundary, all 0x00,
# all 0xFF, random bytes, texts without NUL, odd gear values, a sparse 1 GiB
# file; then on paths it cannot open. Fails on any valgrind error or leak.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${TARVIK_BUILD_ROOT:-build}/native
cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarvik-dump tarvik-seeds >/dev/null

work=$(mktemp -d /tmp/tarvik-valgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT
files=$work/files
mkdir -p "$files"
"$build/tests/tarvik-seeds" "$files" >/dev/null
cp "$files/believable.rpl" "$files/sparse-1g.rpl"
truncate -s 1G "$files/sparse-1g.rpl" 2>/dev/null || rm -f "$files/sparse-1g.rpl"
count=$(find "$files" -type f | wc -l)

memcheck() {
  valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,possible \
    --log-file="$work/valgrind.log" "$@"
}

failed=0
for mode in text json; do
  args=()
  [[ $mode == json ]] && args=(--json)
  status=0
  memcheck "$build/tools/tarvik-dump" "${args[@]}" "$files"/*.rpl >"$work/out" 2>"$work/err" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "valgrind: tarvik-dump ($mode) on $count files: exit $status" >&2
    cat "$work/valgrind.log" >&2
    failed=1
  else
    echo "valgrind: tarvik-dump ($mode) on $count files: 0 errors, no leaks"
  fi
done

# Paths it cannot open: tarvik-dump itself exits 1, so valgrind's verdict is
# read from its summary line.
status=0
valgrind --leak-check=full --errors-for-leak-kinds=definite,possible --log-file="$work/valgrind.log" \
  "$build/tools/tarvik-dump" --json "$work/missing.rpl" "$files" "$files/believable.rpl" \
  >"$work/out" 2>"$work/err" || status=$?
if [[ $status -ne 1 ]] || ! grep -q 'ERROR SUMMARY: 0 errors' "$work/valgrind.log"; then
  echo "valgrind: tarvik-dump on paths it cannot open: exit $status (want 1)" >&2
  cat "$work/err" "$work/valgrind.log" >&2
  failed=1
else
  echo "valgrind: tarvik-dump on a missing path and a directory: exit 1, 0 errors, no leaks"
fi
exit "$failed"
