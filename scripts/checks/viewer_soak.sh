#!/usr/bin/env bash
# The viewer over a thousand loads under Wine: viewer_soak creates the main
# dialog in its own process as tarvik.exe does, loads the files one after
# another as "Load file" loads them (every tenth a hostile one) and prints
# what the process holds before the first load and after 100, 500 and 1,000
# loads: kernel handles, GDI and USER objects, memory as Wine reports it,
# and the Unix process's resident set and file descriptors from /proc.
# Figures only, no verdict on them: the growth check is the window test
# AThousandLoadsLeaveNoHandlesOrObjectsBehind.
#
#   scripts/checks/viewer_soak.sh [LOADS]     LOADS 1000 unless given
set -euo pipefail
cd "$(dirname "$0")/../.."

loads=${1:-${TARVIK_SOAK_LOADS:-1000}}
build=${TARVIK_BUILD_ROOT:-build}/windows
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target viewer_soak >/dev/null

source scripts/wine-session.sh
wine_session_start --display
# A load takes milliseconds; a run that stops answering ends here.
timeout 180 wine "$build/tests/gui/viewer_soak.exe" "$loads"
