#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing: with
# apt-get as root, with sudo otherwise, or says exactly which to install.
set -euo pipefail

packages=(cmake make g++ pkg-config libgtest-dev libncurses-dev libsdl2-dev tmux procps faketime libfaketime clang libclang-rt-14-dev cppcheck clang-tidy python3 console-data libvterm-dev "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
