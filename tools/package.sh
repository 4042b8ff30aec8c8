#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package in a Release build directory of its own (kept, so the next run
# builds only what changed): the game with Debian's hardening flags, its data, then CPack.
# The same sources give the same bytes, from any folder, at any time, under any umask,
# locale or time zone.
# usage: tools/package.sh [BUILD_DIR]   (default build-deb); prints the .deb's path last.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source_dir/build-deb}")
cd "$source_dir"  # dpkg-buildflags maps the current folder out of the debugging paths

# Every time stamp of the package (its files, its members, the manual's date) is the sources'
# date; the package's folders are made under the umask, so it is Debian's own (as
# dpkg-buildpackage sets it); and no tool sorts or dates by the builder's locale or zone.
SOURCE_DATE_EPOCH=$(python3 tools/source_date.py "$source_dir")
export SOURCE_DATE_EPOCH LC_ALL=C.UTF-8 TZ=UTC
umask 022

# Debian's build flags with all its hardening (immediate binding too). A build folder outside
# the sources is mapped out of the debugging paths too (they make the binary's build id).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
case $build/ in
  "$source_dir"/*) ;;
  *) cxxflags="$cxxflags -ffile-prefix-map=$build=build-deb" ;;
esac
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Only the game and its data are built: cpack installs without building everything first
# (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY), so the tests and tools are left out.
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target blackjack blackjack_data

rm -f "$build"/blackjack_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/blackjack_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package: expected one blackjack_*.deb in $build, found: ${debs[*]}" >&2
  exit 1
fi
echo "${debs[0]}"
