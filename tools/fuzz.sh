#!/usr/bin/env bash
# Builds the whole-game fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz, runs it for the given seconds from the seed corpus, and ends with one line:
# executions, seconds, crashes. Fails when anything broke; the input that did is kept in
# build-fuzz/artifacts/ and can be replayed with build-fuzz/tests/fuzz/juego_fuzzer FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
dir=build-fuzz
jobs=$(nproc)

# Coverage for the fuzzer everywhere but the files in coverage-ignore.txt; the sanitizers come
# with BLACKJACK_SANITIZE.
coverage="-fsanitize=fuzzer-no-link"
coverage+=" -fsanitize-coverage-ignorelist=$PWD/tests/fuzz/coverage-ignore.txt"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBLACKJACK_TERMINAL=OFF -DBLACKJACK_SANITIZE=ON -DBLACKJACK_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$coverage" >/dev/null
cmake --build "$dir" --target juego_fuzzer -j"$jobs" >"$dir/build.log" 2>&1 || {
  cat "$dir/build.log"
  exit 1
}

# The inputs found are kept in build-fuzz/corpus; the seeds in the repository are only read.
mkdir -p "$dir/corpus" "$dir/artifacts"
rm -f "$dir"/artifacts/crash-* "$dir"/artifacts/leak-* "$dir"/artifacts/timeout-* \
  "$dir"/artifacts/oom-* "$dir"/artifacts/slow-unit-*
log="$dir/fuzz.log"
start=$(date +%s)
status=0
# One worker per core, each a child process; a crash, a leak, a timeout (ten seconds is a game
# that does not end: a whole game takes milliseconds) or running out of memory is counted,
# its input saved, and fuzzing goes on.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$dir/tests/fuzz/juego_fuzzer" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
  -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$dir/artifacts/" "$dir/corpus" tests/fuzz/corpus >"$log" 2>&1 || status=$?
elapsed=$(($(date +%s) - start))

# The last progress line of the parent: "#EXECS: cov: ... oom/timeout/crash: O/T/C time: ...".
progress=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$progress")
broken=$(sed -nE 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|p' <<<"$progress")
crashes=0
for n in $broken; do crashes=$((crashes + n)); done
saved=$(find "$dir/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' \) | wc -l)
[ "$saved" -gt "$crashes" ] && crashes=$saved
[ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
corpus=$(find "$dir/corpus" -type f | wc -l)

if [ "$crashes" -ne 0 ]; then
  find "$dir/artifacts" -type f | head -20 >&2
  # The workers' own output is gone: replay the first saved input to say what broke.
  first=$(find "$dir/artifacts" -type f | sort | head -1)
  if [ -n "$first" ]; then
    echo "first of them, replayed:" >&2
    "$dir/tests/fuzz/juego_fuzzer" "$first" 2>&1 | grep -m5 -E 'BROKEN|ERROR|runtime error' >&2 || true
  fi
fi
echo "fuzz: ${executions:-0} executions in ${elapsed} s on ${jobs} workers, ${crashes} crashes" \
  "(corpus of ${corpus} inputs)"
[ "$crashes" -eq 0 ]
