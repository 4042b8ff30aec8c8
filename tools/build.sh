#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds DIR quietly: the configure step's output only when it fails, of the
# build only the steps that did something (no "Built target" or directory lines), errors and
# warnings in full. Usage: [CONFIGURE_WITH=emcmake] tools/build.sh DIR [--target T] [CMAKE OPTION...]
# (CONFIGURE_WITH: a wrapper for the configure step, such as emscripten's emcmake; --target:
# build only T and what it needs, else everything).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1
shift
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2")
  shift 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! ${CONFIGURE_WITH:-} cmake -S . -B "$dir" "$@" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
# Compiler messages go to stderr untouched; the build's own lines are filtered.
set +e
cmake --build "$dir" "${target[@]}" -j"${JOBS:-$(nproc)}" -- --no-print-directory |
  grep -vE '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies|^make\[[0-9]+\]: (Entering|Leaving) directory'
status=${PIPESTATUS[0]}
exit "$status"
