# SPDX-License-Identifier: MIT
# The page made installable and playable offline, next to index.html in the page's build
# folder: its manifest, the icons the manifest names, and the service worker that keeps
# every file of the page. Included by src/app once the page's target exists.
set(page_out ${CMAKE_BINARY_DIR}/web)
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)

# The icons are the desktop icon's own, drawn by the same tool; here it is built to
# WebAssembly like everything else and run by node on the build's own disk.
add_executable(page_icon_png ${CMAKE_SOURCE_DIR}/tools/icon_png.cpp)
target_include_directories(page_icon_png PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(page_icon_png PRIVATE game game_nodos raster blackjack_warnings)
target_link_options(page_icon_png PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1
  # Compiled as it loads: node's own fetch cannot read the .wasm from the disk.
  -sWASM_ASYNC_COMPILATION=0)
set_property(TARGET page_icon_png PROPERTY RULE_LAUNCH_LINK
  "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")  # as for the page: node-acorn
set(page_icons)
foreach(icon "192;icon-192.png" "512;icon-512.png" "512;icon-maskable-512.png;--maskable")
  list(GET icon 0 size)
  list(GET icon 1 name)
  list(REMOVE_AT icon 0 1)
  set(option ${icon})  # --maskable, or nothing
  add_custom_command(
    OUTPUT ${page_out}/${name}
    COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:page_icon_png> ${size} ${page_out}/${name}.stored ${option}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/png_deflate.py
      ${page_out}/${name}.stored ${page_out}/${name}
    COMMAND ${CMAKE_COMMAND} -E remove ${page_out}/${name}.stored
    DEPENDS page_icon_png ${CMAKE_SOURCE_DIR}/tools/png_deflate.py
    COMMENT "Drawing the page's ${name}"
    VERBATIM)
  list(APPEND page_icons ${page_out}/${name})
endforeach()

add_custom_command(
  OUTPUT ${page_out}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${BLACKJACK_PAGE_DIR}/manifest.webmanifest ${page_out}/
  DEPENDS ${BLACKJACK_PAGE_DIR}/manifest.webmanifest
  VERBATIM)

# The worker names every file with its digest, so it is written after all of them.
set(page_kept index.html rest.js manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
add_custom_command(
  OUTPUT ${page_out}/sw.js
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/service_worker.py
    ${BLACKJACK_PAGE_DIR}/service_worker.js ${page_out}/sw.js ${PROJECT_VERSION} ${page_out}
    ${page_kept}
  DEPENDS ${page_out}/index.html ${page_out}/rest.js ${BLACKJACK_PAGE_DIR}/service_worker.js
    ${CMAKE_SOURCE_DIR}/tools/service_worker.py ${page_out}/manifest.webmanifest ${page_icons}
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_custom_target(page_installable ALL DEPENDS ${page_out}/sw.js)
# The page's index.html and rest.js are the page target's: built once, before the worker
# names them.
add_dependencies(page_installable page)
