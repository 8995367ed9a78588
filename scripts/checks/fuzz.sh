#!/usr/bin/env bash
# About a minute of fuzzing the replay passes and tarvik-dump's output forms
# (scripts/fuzz), one process per processor; fails on any crash, sanitizer
# report or failed check, and keeps the input in fuzz/regressions.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/fuzz "${TARVIK_FUZZ_SECONDS:-60}" "${TARVIK_FUZZ_JOBS:-$(nproc)}"
