# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, under CMAKE_INSTALL_PREFIX (and DESTDIR): the game in
# games/, its manual in section 6, the desktop entry, icons and AppStream metainfo, the
# copyright and changelog.
include(GNUInstallDirs)
set(BLACKJACK_INSTALL_GAMESDIR games CACHE STRING "Where the game goes, relative to the prefix")

# The sources' date (tools/source_date.py: SOURCE_DATE_EPOCH, else the last commit's) is the
# one date the build writes, so that a build at any time gives the same bytes. A file holds it
# for what depends on it, rewritten only when it changes.
set(BLACKJACK_DATA_DIR ${CMAKE_BINARY_DIR}/data)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/source_date.py ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE BLACKJACK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(given_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${BLACKJACK_SOURCE_DATE_EPOCH})  # what string(TIMESTAMP) formats
string(TIMESTAMP BLACKJACK_SOURCE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${given_epoch}")
set(SOURCE_DATE_STAMP ${BLACKJACK_DATA_DIR}/source-date)
file(CONFIGURE OUTPUT ${SOURCE_DATE_STAMP} CONTENT "${BLACKJACK_SOURCE_DATE}\n")

# The manual and the changelog go compressed as Debian wants them (gzip -9n: no name or time
# inside, so the same sources give the same bytes); the manual's header takes the version
# and the sources' date.
set(MAN_PAGE ${BLACKJACK_DATA_DIR}/blackjack.6.gz)
set(CHANGELOG ${BLACKJACK_DATA_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/doc/blackjack.6 -DOUT=${MAN_PAGE}
    -DVERSION=${PROJECT_VERSION} -DDATE=${BLACKJACK_SOURCE_DATE}
    -P ${CMAKE_SOURCE_DIR}/cmake/gzip-doc.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/blackjack.6 ${CMAKE_SOURCE_DIR}/cmake/gzip-doc.cmake
    ${SOURCE_DATE_STAMP}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_command(
  OUTPUT ${CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/doc/changelog -DOUT=${CHANGELOG}
    -P ${CMAKE_SOURCE_DIR}/cmake/gzip-doc.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/changelog ${CMAKE_SOURCE_DIR}/cmake/gzip-doc.cmake
  COMMENT "Compressing the changelog"
  VERBATIM)

# The entry in software centres (AppStream), its releases from the changelog.
set(METAINFO ${BLACKJACK_DATA_DIR}/blackjack.metainfo.xml)
add_custom_command(
  OUTPUT ${METAINFO}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/metainfo.py
    ${CMAKE_SOURCE_DIR}/data/blackjack.metainfo.xml ${CMAKE_SOURCE_DIR}/doc/changelog ${METAINFO}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/metainfo.py ${CMAKE_SOURCE_DIR}/data/blackjack.metainfo.xml
    ${CMAKE_SOURCE_DIR}/doc/changelog
  COMMENT "Writing the AppStream metainfo"
  VERBATIM)
# The desktop's entry opens the window: with the window only.
set(ICONS)
if(TARGET window)
  # The icon: the game's own card through the VGA raster, at its own 72 pixels and three times
  # that on a 256 square for large menus, deflated.
  add_executable(icon_png tools/icon_png.cpp)
  target_include_directories(icon_png PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(icon_png PRIVATE game game_nodos raster)
  set(BLACKJACK_ICON_SIZES 72 256)
  foreach(size ${BLACKJACK_ICON_SIZES})
    set(icon ${BLACKJACK_DATA_DIR}/icons/${size}x${size}/blackjack.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${BLACKJACK_DATA_DIR}/icons/${size}x${size}
      COMMAND icon_png ${size} ${icon}.stored
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/png_deflate.py ${icon}.stored ${icon}
      COMMAND ${CMAKE_COMMAND} -E remove ${icon}.stored
      DEPENDS icon_png ${CMAKE_SOURCE_DIR}/tools/png_deflate.py
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND ICONS ${icon})
  endforeach()
endif()
add_custom_target(blackjack_data ALL DEPENDS ${MAN_PAGE} ${CHANGELOG} ${ICONS} ${METAINFO})

if(TARGET blackjack)
  install(TARGETS blackjack RUNTIME DESTINATION ${BLACKJACK_INSTALL_GAMESDIR})
  # A stripped install (the package, `cmake --install --strip`) also drops the compiler's
  # version notes, as Debian's own dh_strip does.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BLACKJACK_INSTALL_GAMESDIR}/blackjack\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET window)
  install(FILES data/blackjack.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  foreach(size ${BLACKJACK_ICON_SIZES})
    install(FILES ${BLACKJACK_DATA_DIR}/icons/${size}x${size}/blackjack.png
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(FILES doc/copyright ${CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make uninstall` (the build's `uninstall` target): removes what the last install listed
# in install_manifest.txt, under the same DESTDIR.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed files"
  VERBATIM)
