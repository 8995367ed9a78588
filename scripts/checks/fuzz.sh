#!/usr/bin/env bash
# About a minute of fuzzing the replay passes and tarvik-dump's output forms
# (scripts/fuzz); fails on any crash, sanitizer report or failed check.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/fuzz "${TARVIK_FUZZ_SECONDS:-60}" "${TARVIK_FUZZ_JOBS:-2}"
