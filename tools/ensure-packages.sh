#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named sets that are missing: with apt-get as root, with
# sudo otherwise, or says exactly which to install. Silent when nothing is missing.
# Usage: tools/ensure-packages.sh SET... (the sets are below; a set takes in others as @name).
set -euo pipefail

declare -A sets=(
  # Building and running the game; python3 and console-data make the VGA font table.
  [play]="cmake make g++ pkg-config libncurses-dev libsdl2-dev python3 console-data"
  # Every test of `make test`: unit tests, the renderer against libvterm, the soak, the corpus
  # replay, the games in tmux (GNU screen for the suspend test inside it); ncurses-term for
  # the terminfo entries beyond the few of the base system (xterm-direct, the hard-copy lpr);
  # espeak-ng to hear the spoken lines' stress.
  [test]="@play @package libgtest-dev libvterm-dev ncurses-term tmux screen procps faketime libfaketime espeak-ng @web-test @window"
  # The window edition seen from a private X server: keys, screenshots, its frames' times,
  # a small window manager for full screen (x11-utils: xprop, to see it ready).
  [window]="xvfb xdotool imagemagick libxdamage-dev faketime libfaketime evilwm x11-utils"
  # The suite again under the sanitizers (g++ brings their runtimes).
  [sanitize]="@test"
  # The whole-game fuzzer: clang with libFuzzer and its sanitizers.
  [fuzz]="@test clang clang-runtime"
  # cppcheck and clang-tidy, on the compile commands of the sanitizer build.
  [lint]="@test clang clang-tidy cppcheck"
  # The Debian package: its build, its shared-library dependencies, lintian, and the checks
  # of its software-centre entry and desktop entry.
  [package]="@play dpkg-dev lintian file appstream desktop-file-utils"
  # The performance table in a pseudo-terminal, in the window, and the browser edition's; the
  # whole-game fuzzer's speed.
  [bench]="@play python3-pyte @web-test @window @fuzz"
  # The browser edition (`make web`): Debian's emscripten, which works offline; terser and
  # zopfli to minify and deflate the page as one file; gzip and brotli for the compressed
  # copies of its files.
  [web]="@play emscripten node-terser zopfli gzip brotli"
  # The page in headless Chromium, driven from node (npm comes with nodejs; see below).
  [web-test]="@web chromium nodejs"
)

usage() {
  echo "usage: $0 SET... (sets: $(printf '%s\n' "${!sets[@]}" | sort | tr '\n' ' '))" >&2
  exit 2
}
[ $# -gt 0 ] || usage

# The packages of the sets, each once, in order.
packages=()
declare -A seen=()
add_set() {
  [ -n "${sets[$1]+x}" ] || { echo "$0: no set named $1" >&2; usage; }
  local item
  for item in ${sets[$1]}; do
    if [[ $item == @* ]]; then
      add_set "${item#@}"
    elif [ -z "${seen[$item]+x}" ]; then
      seen[$item]=1
      packages+=("$item")
    fi
  done
}
for s in "$@"; do add_set "$s"; done
# nodesource's nodejs brings npm; Debian's own npm package would conflict with it.
if [ -n "${seen[nodejs]+x}" ] && ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The clang runtime (sanitizers, libFuzzer): the generic package where the release has one,
# else the one of the clang installed.
clang_runtime() {
  if installed libclang-rt-dev || apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    echo libclang-rt-dev
  else
    local major
    major=$(clang --version | sed -nE 's/.*clang version ([0-9]+).*/\1/p' | head -1)
    echo "libclang-rt-${major}-dev"
  fi
}

install() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Please install these Debian packages first: ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# clang comes first, so that its runtime can be named after it.
plain=()
runtime=0
for p in "${packages[@]}"; do
  if [ "$p" = clang-runtime ]; then runtime=1; else plain+=("$p"); fi
done
install "${plain[@]}"
if [ $runtime -eq 1 ]; then install "$(clang_runtime)"; fi
