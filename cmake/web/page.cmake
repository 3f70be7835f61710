# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The web build's page: a folder with the page and its script and look, Qt's loader, the
# program's .js and .wasm and the icon, which any web server can serve as it is, and a zip of it.

find_package(Qt6 REQUIRED COMPONENTS Core)
include(${PROJECT_SOURCE_DIR}/cmake/licences.cmake)

# The page's own files (ui/platform/web/page/): its markup, made for each program, its look and
# its behaviour as ES modules, and beside them what the build writes for it: layout.css (the
# window's size, from its form) and protocol.js (what the program and the page tell each
# other, from protocol.json, as page_protocol.h is for the program).
set(VARTIK_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/ui/platform/web/page)
set(VARTIK_PAGE_FILES page.css start.js fit.js keyboard.js layer.js loader.js)
set(VARTIK_PAGE_PROTOCOL_DIR ${CMAKE_BINARY_DIR}/web)
find_program(VARTIK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(protocol ${PROJECT_SOURCE_DIR}/ui/platform/web/protocol.json)
set(writer ${PROJECT_SOURCE_DIR}/cmake/web/protocol.py)
execute_process(COMMAND ${VARTIK_SYSTEM_PYTHON} -B ${writer} ${protocol}
    ${VARTIK_PAGE_PROTOCOL_DIR}/page_protocol.h ${VARTIK_PAGE_PROTOCOL_DIR}/protocol.js
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "writing out ${protocol} failed (${status})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${protocol} ${writer})

# vartik_web_page(TARGET FOLDER TITLE): builds TARGET into FOLDER with a page TARGET.html of that
# title whose canvas has the drill window's size, and the page's files beside it.
function(vartik_web_page target folder title)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
  # Qt's platform needs these of the runtime; it starts with 50 MB, as Qt's own apps do, so that
  # the first frames need not grow the memory. No code is made from text at run time (embind
  # builds its calls without eval), so the page's Content-Security-Policy needs no 'unsafe-eval'.
  target_link_options(${target} PRIVATE
    "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16"
    "SHELL:-s INITIAL_MEMORY=50MB"
    "SHELL:-s DYNAMIC_EXECUTION=0")
  target_include_directories(${target} PRIVATE ${VARTIK_PAGE_PROTOCOL_DIR})
  set(VARTIK_PAGE_TITLE ${title})
  set(VARTIK_PAGE_PROGRAM ${target})
  set(VARTIK_PAGE_ICON vartik.png)
  configure_file(${VARTIK_PAGE_SOURCE}/vartik.html.in ${folder}/${target}.html @ONLY)
  foreach(file ${VARTIK_PAGE_FILES})
    configure_file(${VARTIK_PAGE_SOURCE}/${file} ${folder}/${file} COPYONLY)
  endforeach()
  configure_file(${VARTIK_PAGE_PROTOCOL_DIR}/protocol.js ${folder}/protocol.js COPYONLY)
  # The window's size, from the form (cmake/layout.cmake).
  file(CONFIGURE OUTPUT ${folder}/layout.css CONTENT
"/* Written by cmake/web/page.cmake from ui/u_vartik.ui: the window's size. */
:root { --layout-width: ${VARTIK_WINDOW_WIDTH}px; --layout-height: ${VARTIK_WINDOW_HEIGHT}px; }
")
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
  set(files vartik.html vartik.js vartik.wasm vartik.png LICENSES.txt layout.css
    protocol.js ${VARTIK_PAGE_FILES})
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
