#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cppcheck and clang-tidy on the game's own code (src/), both to be clean. The clang-tidy checks
# and why are in .clang-tidy; the cppcheck findings left out are listed below with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-tidy reads the compile commands of the sanitizer build (configured, not built).
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLACKJACK_SANITIZE=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

mapfile -t sources < <(find src -name '*.cpp' | sort)
failed=0

# cppcheck: every warning, style, performance and portability finding, except:
# - noExplicitConstructor in format.h: a format argument converts implicitly from each value
#   type on purpose, that is how cprintf(fmt, args...) takes them;
# - fflushOnInputStream: con::fflush(stdin) is our own function standing for the C one, it only
#   drops the rest of the getchar line;
# - unreachableCode: cppcheck 2.10 takes raise() for a function that never returns (it does for
#   SIGTSTP), and after con::exit the abort() is there for a device that wrongly came back;
# - constParameter in console.cpp: fflush keeps the signature of the function it stands for;
# - unusedStructMember: it misses members used through aggregate initialisation;
# - useStlAlgorithm: a matter of taste, not a fault.
cppcheck_log=$(mktemp)
if ! cppcheck --std=c++20 --language=c++ --enable=warning,style,performance,portability \
  --inline-suppr --quiet --error-exitcode=1 -j"$(nproc)" -I src \
  --suppress=missingIncludeSystem \
  --suppress='noExplicitConstructor:src/console/format.h' \
  --suppress=fflushOnInputStream \
  --suppress=unreachableCode \
  --suppress='constParameter:src/console/console.cpp' \
  --suppress=unusedStructMember \
  --suppress=useStlAlgorithm \
  "${sources[@]}" >"$cppcheck_log" 2>&1; then
  cat "$cppcheck_log"
  failed=1
fi
echo "lint: cppcheck on ${#sources[@]} files: $([ $failed -eq 0 ] && echo clean || echo FINDINGS)"
rm -f "$cppcheck_log"

# clang-tidy parses with the native build's flags, so the files that only emscripten compiles
# (the page's, which include emscripten's headers or use WebAssembly's own builtins) are left
# to that build's warnings; cppcheck above still reads them.
mapfile -t native < <(grep -LE '#include <emscripten[./]|__builtin_wasm_' "${sources[@]}")
skipped=$((${#sources[@]} - ${#native[@]}))
tidy_log=$(mktemp)
if ! printf '%s\n' "${native[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p build-asan --quiet >"$tidy_log" 2>&1; then
  grep -E 'warning:|error:' -A3 "$tidy_log" | grep -v 'warnings generated' || cat "$tidy_log"
  echo "lint: clang-tidy on ${#native[@]} files ($skipped emscripten-only skipped): FINDINGS"
  failed=1
else
  echo "lint: clang-tidy on ${#native[@]} files ($skipped emscripten-only skipped): clean"
fi
rm -f "$tidy_log"
# Includes across the layers (docs/architecture.md).
if tools/layers.sh; then
  echo "lint: layers: clean"
else
  echo "lint: layers: FINDINGS"
  failed=1
fi
# Every tracked source file carries the licence's SPDX line.
tools/add-spdx.sh --check || failed=1
exit $failed
