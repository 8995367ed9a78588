#!/usr/bin/env bash
# The fuzzer's executions a second in one process, on a fixed corpus: what
# each of scripts/fuzz's processes does, without the others beside it.
#
#   bench/fuzz_speed.sh [CORPUS] [EXECUTIONS] [ROUNDS]
#
# Builds tarvik-fuzz (preset fuzz, in $TARVIK_BUILD_ROOT/fuzz, default
# build/fuzz) unless TARVIK_FUZZER names a harness already built (to set an
# older build beside a newer on the same corpus). CORPUS defaults to the
# corpus the last scripts/fuzz left (merged down), else the seed files.
# Round after round, rotating which goes first:
#   start  every input of the corpus once (-runs=0), as each process of
#          scripts/fuzz begins; most of them are inputs kept for reaching
#          the written forms and the file, so they cost the most;
#   fuzz   EXECUTIONS executions in all (default 30,000): the corpus, then
#          its inputs mutated (-seed=1), new ones into a scratch folder, the
#          corpus read only.
# Prints "figure<TAB>value" lines: the medians of ROUNDS (default 5) runs,
# as seconds and executions a second, and the load average before and after.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source bench/median.sh

build_root=${TARVIK_BUILD_ROOT:-build}
build=$(realpath -m "$build_root/fuzz")
if [[ -n ${TARVIK_FUZZER:-} ]]; then
  fuzzer=$(realpath "$TARVIK_FUZZER")
else
  cmake --preset fuzz -B "$build" >/dev/null
  cmake --build "$build" -j "${TARVIK_JOBS:-$(nproc)}" --target tarvik-fuzz tarvik-seeds >/dev/null
  fuzzer=$build/fuzz/tarvik-fuzz
fi

work=$(mktemp -d /tmp/tarvik-bench-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
corpus=${1:-}
if [[ -z $corpus ]]; then
  if [[ -d $build/corpus ]] && [[ -n $(ls -A "$build/corpus") ]]; then
    corpus=$build/corpus
  else
    corpus=$work/seeds
    mkdir -p "$corpus"
    "$build/tests/tarvik-seeds" "$corpus" >/dev/null
  fi
fi
corpus=$(realpath "$corpus")
executions=${2:-30000}
rounds=${3:-5}
inputs=$(find "$corpus" -type f | wc -l)

# Seconds (microseconds / 1e6) and the executions libFuzzer counted.
run_once() {
  local kind=$1 scratch=$work/run start end count
  rm -rf "$scratch"
  mkdir -p "$scratch/new"
  start=$EPOCHREALTIME
  if [[ $kind == start ]]; then
    (cd "$scratch" && TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:malloc_context_size=5 \
      "$fuzzer" -runs=0 -close_fd_mask=2 -rss_limit_mb=2048 "$corpus" >log 2>&1)
  else
    (cd "$scratch" && TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:malloc_context_size=5 \
      "$fuzzer" -runs="$executions" -seed=1 -close_fd_mask=2 -rss_limit_mb=2048 -reload=0 \
      new "$corpus" >log 2>&1)
  fi
  end=$EPOCHREALTIME
  count=$(grep -oE '^#[0-9]+' "$scratch/log" | tail -n 1 | tr -d '#')
  echo "$((${end/./} - ${start/./})) ${count:-0}"
}

declare -A seconds rates
printf 'corpus\t%s (%s inputs)\n' "$corpus" "$inputs"
printf 'load average before\t%s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; round++)); do
  order=(start fuzz)
  ((round % 2)) && order=(fuzz start)
  for kind in "${order[@]}"; do
    read -r us count < <(run_once "$kind")
    seconds[$kind]+="$(awk -v u="$us" 'BEGIN { printf "%.2f", u / 1e6 }') "
    rates[$kind]+="$(awk -v u="$us" -v n="$count" 'BEGIN { printf "%d", n * 1e6 / u }') "
  done
done
for kind in start fuzz; do
  # shellcheck disable=SC2086
  printf '%s: seconds\t%s\n' "$kind" "$(median ${seconds[$kind]})"
  # shellcheck disable=SC2086
  printf '%s: executions a second\t%s (runs: %s)\n' "$kind" "$(median ${rates[$kind]})" "${rates[$kind]% }"
done
printf 'load average after\t%s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
