# SPDX-License-Identifier: MIT
# The Debian package (`make deb`, tools/package.sh): one .deb made by CPack's DEB generator
# from the install rules, installed under /usr, its version the project's.
#
# lintian on it (--pedantic --display-info --display-experimental) reports nothing: no error,
# no warning, no note. A warning that has to stay gets its reason here and its tag in
# ACCEPTED_WARNINGS of tests/package/package_test.py, which fails on any other.
set(BLACKJACK_MAINTAINER "The blackjack authors <maintainers@users.noreply.c-seed-90616bc2.example>"
  CACHE STRING "The package's maintainer, name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blackjack)
set(CPACK_PACKAGE_VENDOR "the blackjack authors")
set(CPACK_PACKAGE_CONTACT ${BLACKJACK_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Black Jack against the PC on the classic PC text screen")
set(CPACK_PACKAGE_DESCRIPTION
  "A one-player game of Black Jack against the computer, all in Spanish, on an
80x50 colour text screen with double-line frames, card outlines and suits drawn
from the PC character set, and fanfares on the speaker (through SDL2).

It plays in any terminal of at least 80x40 cells, or in a window of its own
that draws the VGA text mode to the pixel; started from the desktop menu it
opens the window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # blackjack_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BLACKJACK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Run-time dependencies from the libraries the binary links, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# One package: the binary goes stripped, no separate debug symbols.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE OFF)
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
