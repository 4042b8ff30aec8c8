#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release files in OUT_DIR (default dist/): the source tarball of the tracked files,
# blackjack-<version>.tar.gz, and, where `make web` exists, the browser edition's folder
# zipped with its licence, blackjack-web-<version>.zip. The version is the project's (CMake).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-dist}
version=$(sed -n 's/^project(blackjack VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "dist: no version in CMakeLists.txt's project()" >&2
  exit 1
fi
mkdir -p "$out"
# The zip's times are the sources' date, and nothing in it depends on the builder's umask,
# locale or time zone.
SOURCE_DATE_EPOCH=$(python3 tools/source_date.py "$PWD")
export SOURCE_DATE_EPOCH LC_ALL=C.UTF-8 TZ=UTC

tarball=$out/blackjack-$version.tar.gz
git archive --format=tar.gz --prefix="blackjack-$version/" -o "$tarball" HEAD
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "dist: note: uncommitted changes are not in $tarball (it holds the last commit)" >&2
fi
echo "$tarball"

if grep -q '^web:' Makefile; then
  make --no-print-directory web
  python3 tools/web_zip.py build-web "$out/blackjack-web-$version.zip" "blackjack-web-$version" \
    "$SOURCE_DATE_EPOCH" data/web-licence.txt LICENSE /usr/share/common-licenses/GPL-2
else
  echo "dist: no \`make web\` here yet, so no browser edition zip" >&2
fi
