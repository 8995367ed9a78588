#!/usr/bin/env bash
# docs/replay.ksy against tarvik-dump: tests/kaitai/check.js compiles the
# description with Kaitai's compiler, parses with Kaitai's runtime the files
# that tarvik-seeds and make-kaitai-fixtures write with the fixture writer
# (complete files, the believable file cut at every field boundary, hostile
# and random bytes, a sweep through every track, direction, ratio step and
# text byte), and compares every field with `tarvik-dump --json`.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${TARVIK_BUILD_ROOT:-build}/native
jobs=$(nproc)
((jobs <= 8)) || jobs=8
cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target tarvik-dump tarvik-seeds make-kaitai-fixtures >/dev/null
tests/kaitai/install.sh

work=$(mktemp -d /tmp/tarvik-kaitai.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/sweep"
"$build/tests/tarvik-seeds" "$work/seeds" >/dev/null
"$build/tests/make-kaitai-fixtures" "$work/sweep" >/dev/null
node tests/kaitai/check.js docs/replay.ksy "$build/tools/tarvik-dump" "$work/seeds" "$work/sweep"
