#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence's SPDX line at the top of every tracked source file that lacks it, in
# the file's own comment syntax and after a first line that must stay first (#!, '\").
# Run again, it changes nothing. With --check it only lists the files without the line
# and fails when there is any (`make lint`).
# usage: tools/add-spdx.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
readonly id="SPDX-License-Identifier: MIT"
check=0
[ "${1:-}" = "--check" ] && check=1

# The line for a file in its comment syntax; nothing for files that are not source (data,
# images, prose, the licence texts, formats without comments such as JSON and the changelog).
spdx_line() {
  case "${1##*/}" in
    *.cpp | *.cc | *.c | *.h | *.hpp | *.js | *.mjs | *.cjs | *.ts) echo "// $id" ;;
    *.css) echo "/* $id */" ;;
    *.html | *.htm) echo "<!-- $id -->" ;;
    *.py | *.sh | *.bash | *.cmake | CMakeLists.txt | Makefile | *.desktop) echo "# $id" ;;
    *.[1-9]) echo ".\\\" $id" ;;  # manual pages (roff)
    ?*.*) ;;
    *) if head -c 2 "$1" | grep -q '^#!'; then echo "# $id"; fi ;;
  esac
}

# All in one function called from one line: bash reads a script as it runs, and this one
# may be rewriting itself.
main() {
  missing=()
  while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    line=$(spdx_line "$file")
    [ -n "$line" ] || continue
    head -n 5 "$file" | grep -q 'SPDX-License-Identifier:' && continue
    missing+=("$file")
    [ $check -eq 1 ] && continue
    # Rewritten in place (cat, not mv), so the file keeps its mode.
    keep=0
    head -n 1 "$file" | grep -q -e '^#!' -e "^'\\\\\"" && keep=1
    tmp=$(mktemp)
    { head -n $keep "$file"; printf '%s\n' "$line"; tail -n +$((keep + 1)) "$file"; } >"$tmp"
    cat "$tmp" >"$file"
    rm -f "$tmp"
  done < <(git ls-files -z)

  if [ $check -eq 1 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
      printf 'no SPDX line: %s\n' "${missing[@]}" >&2
      echo "spdx: ${#missing[@]} source files lack the SPDX line (tools/add-spdx.sh adds it)" >&2
      exit 1
    fi
    echo "spdx: every source file has its SPDX line"
  else
    echo "spdx: added the SPDX line to ${#missing[@]} files"
  fi
}
main "$@"; exit
