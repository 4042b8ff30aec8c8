#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for the given seconds from its seed corpus: whole games, the
# terminal renderer against libvterm, the key decoder. One line each: executions, seconds,
# crashes. Fails when anything broke; the input that did is kept in
# build-fuzz/TARGET/artifacts/ and can be replayed with build-fuzz/tests/fuzz/TARGET FILE.
# First, the whole-game fuzzer's speed on one core (FUZZ_SPEED_SECONDS, default 10; 0 skips
# it): one worker from the seeds, its games a second against the goal of 1,500, the best of
# FUZZ_SPEED_RUNS runs (default 3).
# `tools/fuzz.sh speed` measures only that (make bench).
set -euo pipefail
cd "$(dirname "$0")/.."

speed_only=false
if [ "${1:-}" = speed ]; then
  speed_only=true
  shift
fi
seconds=${1:-60}
dir=build-fuzz
jobs=${JOBS:-$(nproc)}

# The targets: name, seed corpus, seconds one input may take (a whole game takes
# milliseconds, a renderer script of 400 frames a tenth of a second under the sanitizers).
targets=(
  "juego_fuzzer tests/fuzz/corpus 10"
  "renderer_fuzzer tests/fuzz/renderer_corpus 30"
  "key_decoder_fuzzer tests/fuzz/key_decoder_corpus 10"
)

# Coverage for the fuzzer everywhere but the files in coverage-ignore.txt; the sanitizers come
# with BLACKJACK_SANITIZE.
coverage="-fsanitize=fuzzer-no-link"
coverage+=" -fsanitize-coverage-ignorelist=$PWD/tests/fuzz/coverage-ignore.txt"
# The list's checksum among the flags: the build does not know the list is an input, and a
# changed list must rebuild what it instruments.
coverage+=" -DBLACKJACK_COVERAGE_IGNORED=$(cksum <tests/fuzz/coverage-ignore.txt | cut -d' ' -f1)"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBLACKJACK_TERMINAL=ON -DBLACKJACK_SANITIZE=ON -DBLACKJACK_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$coverage" >/dev/null
names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
$speed_only && names=(juego_fuzzer)
cmake --build "$dir" --target "${names[@]}" -j"$jobs" >"$dir/build.log" 2>&1 || {
  cat "$dir/build.log"
  exit 1
}

# Runs one target; its line goes to standard output, and it returns 1 when anything broke.
fuzz() {
  local name=$1 seeds=$2 timeout=$3
  local work="$dir/$name" target="$dir/tests/fuzz/$name"
  # The inputs found are kept in build-fuzz/TARGET/corpus; the seeds in the repository are
  # only read.
  mkdir -p "$work/corpus" "$work/artifacts"
  rm -f "$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/timeout-* \
    "$work"/artifacts/oom-* "$work"/artifacts/slow-unit-*
  local log="$work/fuzz.log" start status=0
  start=$(date +%s)
  # One worker per core, each a child process; a crash, a leak, a timeout or running out of
  # memory is counted, its input saved, and fuzzing goes on.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?
  local elapsed=$(($(date +%s) - start))

  # The last progress line of the parent: "#EXECS: cov: ... oom/timeout/crash: O/T/C time: ...".
  local progress executions broken crashes=0 n saved corpus
  progress=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$progress")
  broken=$(sed -nE 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|p' <<<"$progress")
  for n in $broken; do crashes=$((crashes + n)); done
  saved=$(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  [ "$saved" -gt "$crashes" ] && crashes=$saved
  [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
  corpus=$(find "$work/corpus" -type f | wc -l)

  if [ "$crashes" -ne 0 ]; then
    find "$work/artifacts" -type f | head -20 >&2
    # The workers' own output is gone: replay the first saved input to say what broke.
    local first
    first=$(find "$work/artifacts" -type f | sort | head -1)
    if [ -n "$first" ]; then
      echo "first of them, replayed:" >&2
      "$target" "$first" 2>&1 | grep -m5 -E 'BROKEN|ERROR|runtime error' >&2 || true
    fi
  fi
  # What a target says of itself once (the key decoder's: which properties it holds the
  # decoder to), from a run over its seeds: the workers' own output is gone.
  "$target" -runs=0 "$seeds" 2>&1 | grep -m1 "^$name: " || true
  echo "fuzz $name: ${executions:-0} executions in ${elapsed} s on ${jobs} workers," \
    "${crashes} crashes (corpus of ${corpus} inputs)"
  [ "$crashes" -eq 0 ]
}

# One worker, one core, from the seeds into a corpus of its own, with a fixed seed for its
# mutations; libFuzzer's own count of executions a second. Other work on the machine only ever
# slows a run down, so the best of FUZZ_SPEED_RUNS (default 3) runs is the figure, and all of
# them are shown.
speed() {
  local seconds=$1 runs=${FUZZ_SPEED_RUNS:-3} work="$dir/juego_fuzzer_speed" rate best=0 all=()
  for ((run = 1; run <= runs; ++run)); do
    rm -rf "$work" && mkdir -p "$work/corpus"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
      "$dir/tests/fuzz/juego_fuzzer" -seed=1 -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/" \
      "$work/corpus" tests/fuzz/corpus >"$work/fuzz.log" 2>&1 || true
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$work/fuzz.log")
    all+=("${rate:-?}")
    [ "${rate:-0}" -gt "$best" ] && best=$rate
  done
  echo "fuzz juego_fuzzer speed: ${best} games a second on one core" \
    "(one worker, the best of ${runs} runs of ${seconds} s from the seeds: ${all[*]};" \
    "goal at least 1500: $([ "$best" -ge 1500 ] && echo holds || echo NOT MET))"
}
speed_seconds=${FUZZ_SPEED_SECONDS:-10}
[ "$speed_seconds" -gt 0 ] && speed "$speed_seconds"
$speed_only && exit 0

failed=0
for t in "${targets[@]}"; do
  # shellcheck disable=SC2086 # the fields of one entry
  fuzz $t || failed=1
done
[ "$failed" -eq 0 ]
