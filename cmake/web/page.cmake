# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The web build's page: a folder with the page, Qt's loader, the program's .js and .wasm and the
# icon, which any web server can serve as it is, and a zip of it.

find_package(Qt6 REQUIRED COMPONENTS Core)
include(${PROJECT_SOURCE_DIR}/cmake/licences.cmake)

# vartik_web_page(TARGET FOLDER TITLE): builds TARGET into FOLDER with a page TARGET.html of that
# title whose canvas has the drill window's size.
function(vartik_web_page target folder title)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
  # Qt's loader needs these of the runtime; it starts with 50 MB, as Qt's own apps do, so that
  # the first frames need not grow the memory.
  target_link_options(${target} PRIVATE
    "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16"
    "SHELL:-s INITIAL_MEMORY=50MB")
  set(VARTIK_PAGE_TITLE ${title})
  set(VARTIK_PAGE_PROGRAM ${target})
  set(VARTIK_PAGE_ICON vartik.png)
  set(VARTIK_PAGE_WIDTH ${VARTIK_WINDOW_WIDTH})  # from the form (cmake/layout.cmake)
  set(VARTIK_PAGE_HEIGHT ${VARTIK_WINDOW_HEIGHT})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/web/page.html.in ${folder}/${target}.html @ONLY)
  # The program's code compressed ahead of time, for a server that sends a file's .gz or .br to
  # a browser that takes it (docs/web.md): a third of the bytes, and no work per request. gzip
  # is always there; Debian's brotli makes smaller files where it is installed.
  find_program(VARTIK_GZIP gzip REQUIRED)
  find_program(VARTIK_BROTLI brotli)
  foreach(file ${target}.wasm ${target}.js)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${VARTIK_GZIP} -9 -n -k -f ${folder}/${file}
      COMMENT "Compressing ${file}")
    if(VARTIK_BROTLI)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${VARTIK_BROTLI} -q 11 -k -f ${folder}/${file})
    endif()
  endforeach()
  configure_file(${QT6_INSTALL_PREFIX}/plugins/platforms/qtloader.js ${folder}/qtloader.js
    COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/${VARTIK_APP_ID}.png ${folder}/vartik.png COPYONLY)
endfunction()

set(VARTIK_WEB_FOLDER ${CMAKE_BINARY_DIR}/vartik)
set(VARTIK_WEB_ZIP ${CMAKE_BINARY_DIR}/vartik-${PROJECT_VERSION}-web.zip)

# vartik_web_package(): the zip of the program's folder, with the licence texts.
function(vartik_web_package)
  # Qt and the fonts are in the .wasm, so their licences go with it, after a word on what that
  # means.
  vartik_licences(${VARTIK_WEB_FOLDER}/LICENSES.txt
    ${PROJECT_SOURCE_DIR}/cmake/web/licences-header.txt
    TEXTS /usr/share/doc/fonts-liberation2/copyright)
  set(files vartik.html vartik.js vartik.wasm qtloader.js vartik.png LICENSES.txt)
  foreach(file vartik.wasm vartik.js)
    list(APPEND files ${file}.gz)
    if(VARTIK_BROTLI)
      list(APPEND files ${file}.br)
    endif()
  endforeach()
  list(TRANSFORM files PREPEND vartik/ OUTPUT_VARIABLE paths)
  add_custom_command(OUTPUT ${VARTIK_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VARTIK_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${VARTIK_WEB_ZIP} --format=zip ${paths}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS vartik ${VARTIK_WEB_FOLDER}/LICENSES.txt
    COMMENT "Making ${VARTIK_WEB_ZIP}")
  add_custom_target(web_package ALL DEPENDS ${VARTIK_WEB_ZIP})
endfunction()
