# SPDX-License-Identifier: MIT
# The layers as the compiler sees them: a library exports only its own folder's headers, each
# through an include tree of its own in the build directory that holds nothing else. A file
# sees the headers of what its library links and no more, so an include across the layers
# fails to compile (tools/layers.sh names the rule it breaks).

# Warnings for every file of ours, through one interface target.
add_library(blackjack_warnings INTERFACE)
target_compile_options(blackjack_warnings INTERFACE -Wall -Wextra -Wpedantic)

option(BLACKJACK_FORWARDING_HEADERS
  "Give each library's include tree headers that include the sources' instead of a link" OFF)

# blackjack_headers(TARGET FOLDER [PRIVATE]): TARGET's users (or, with PRIVATE, only TARGET)
# include FOLDER's headers as "FOLDER/name.h", FOLDER being relative to src/.
function(blackjack_headers target folder)
  string(REPLACE "/" "_" tree ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${tree})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT BLACKJACK_FORWARDING_HEADERS)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} RESULT linked SYMBOLIC)
    endif()
  endif()
  # Where the file system has no symbolic links (or they are not allowed), the tree holds a
  # header for each of the folder's, which includes it.
  if(NOT IS_SYMLINK ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CONFIGURE OUTPUT ${root}/${folder}/${name} CONTENT "#include \"${header}\"\n")
    endforeach()
  endif()
  set(scope PUBLIC)
  if(ARGN STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# blackjack_library(NAME FOLDER SOURCE...): a static library of FOLDER's sources that exports
# FOLDER's headers.
# A platform that draws the pixel screen needs the raster, which exists only where
# console-data's font was found.
function(blackjack_require_raster)
  if(NOT TARGET raster)
    message(FATAL_ERROR "${BLACKJACK_FONT_MISSING} is missing: install the Debian package "
      "console-data (or set BLACKJACK_FONT_DIR to where its consolefonts are)")
  endif()
endfunction()

function(blackjack_library name folder)
  add_library(${name} STATIC ${ARGN})
  blackjack_headers(${name} ${folder})
  target_link_libraries(${name} PRIVATE blackjack_warnings)
endfunction()
