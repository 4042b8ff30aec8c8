#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layers of src/, checked on every quoted include: each folder names the folders it may
# include from (see docs/architecture.md); anything else fails, with the rule it breaks.
# Usage: tools/layers.sh [SRC_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

# Folder -> the folders its files may include (besides their own).
game_below="mesa deck console"
declare -A may=(
  [console]=""
  [mesa]="console"
  [deck]="console"
  [screen]="$game_below"
  [rules]="screen $game_below"
  [game]="rules screen $game_below"
  [platform/native]="console"
  [platform/sdl_audio]="console platform/native"
  [app]="*"
)
# The deliberate exceptions of the game's own call tree: file -> header it may include.
declare -A exception=(
  # The deal adds each card to its side's total the moment it lands.
  [screen/cartas.cpp]="rules/sumas.h"
)

folder_of() {  # src-relative path of a file or header -> its layer folder
  case $1 in
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "${1%%/*}" ;;
  esac
}

failed=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  from=$(folder_of "$rel")
  allowed=${may[$from]-}
  if [[ -z ${may[$from]+x} ]]; then
    case $from in
      platform/*) allowed="console platform/native platform/sdl_audio" ;;
      *) echo "layers: $rel: the folder $from has no place in the layers" >&2; failed=1; continue ;;
    esac
  fi
  while IFS= read -r header; do
    [[ $header == */* ]] || continue  # beside the file itself
    if [[ $header == ../* || $header == */../* ]]; then
      echo "layers: $rel includes \"$header\": spell includes from src/" >&2; failed=1; continue
    fi
    to=$(folder_of "$header")
    [[ $to == "$from" || $allowed == "*" ]] && continue
    [[ " $allowed " == *" $to "* ]] && continue
    [[ ${exception[$rel]-} == "$header" ]] && continue
    echo "layers: $rel includes \"$header\": $from may include only from ${allowed:-itself}" >&2
    failed=1
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $failed
