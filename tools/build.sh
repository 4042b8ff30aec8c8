#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds DIR quietly: the configure step's output only when it fails; of the
# build one progress line (on a terminal, rewritten in place; elsewhere said once), nothing
# when there is nothing to do, and the build's whole output, compiler messages and all, only
# when it fails (kept in DIR/build.log either way). Usage:
# [CONFIGURE_WITH=emcmake] tools/build.sh DIR [--target T] [CMAKE OPTION...]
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
# The lines of the build, all into the log; the steps' percentages onto the progress line.
build_log=$dir/build.log
progress() {
  local line said=
  : >"$build_log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$build_log"
    [[ $line =~ ^\[\ *([0-9]+)%\]\  ]] || continue
    [[ $line == *"] Built target "* ]] && continue  # a target already there: no work
    if [ -t 1 ]; then
      printf '\rBuilding %s: %3s%%' "$dir" "${BASH_REMATCH[1]}"
      said=1
    elif [ -z "$said" ]; then
      printf 'Building %s...\n' "$dir"
      said=1
    fi
  done
  if [ -n "$said" ] && [ -t 1 ]; then printf '\r\033[K'; fi
}
set +e
cmake --build "$dir" "${target[@]}" -j"${JOBS:-$(nproc)}" -- --no-print-directory 2>&1 | progress
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  grep -vE '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies|^make\[[0-9]+\]: (Entering|Leaving) directory' \
    "$build_log" >&2
fi
exit "$status"
