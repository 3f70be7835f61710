# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The web build's page: a folder with the page, its script, look, manifest and icons, its
# service worker, the program's .js and .wasm, the licence texts and compressed copies, which
# any web server can serve as it is, and a zip of it.

find_package(Qt6 REQUIRED COMPONENTS Core)
include(${PROJECT_SOURCE_DIR}/cmake/licences.cmake)

# The page's own files (ui/platform/web/page/): its markup, made for each program, its look and
# its behaviour as ES modules, and beside them what the build writes for it: layout.css (the
# window's size, from its form) and protocol.js (what the program and the page tell each
# other, from protocol.json, as page_protocol.h is for the program).
set(VARTIK_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/ui/platform/web/page)
set(VARTIK_PAGE_FILES page.css start.js fit.js keyboard.js layer.js loader.js)  # and sw.js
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

# What the page says of itself (its meta description and its manifest's), in the window's own
# words, and the colour of the window as Qt draws it on the page, for the app's title bar and
# its splash screen.
set(VARTIK_PAGE_DESCRIPTION
  "Program slouží k procvičování vartik celých čísel jednociferným dělitelem.")
set(VARTIK_PAGE_WINDOW_COLOUR "#efefef")
# The app's icons, from data/'s drawing: the maskable one on the drawing's own blue to its
# edges, the drawing's marks well inside the circle a launcher may cut it to.
find_program(VARTIK_RSVG_CONVERT rsvg-convert REQUIRED)
set(VARTIK_PAGE_ICON_SOURCE ${PROJECT_SOURCE_DIR}/data/${VARTIK_APP_ID}.svg)

# The page's scripts minified (cmake/web/page_folder.py) with terser from the lock file's tools,
# which scripts/web.sh installs into the cache and links as node_modules before it builds.
find_program(VARTIK_PAGE_NODE node)
set(VARTIK_TERSER ${PROJECT_SOURCE_DIR}/node_modules/terser/bin/terser)
if(VARTIK_PAGE_NODE AND EXISTS ${VARTIK_TERSER})
  set(VARTIK_PAGE_MINIFY ${VARTIK_PAGE_NODE} ${VARTIK_TERSER})
else()
  set(VARTIK_PAGE_MINIFY)
  message(STATUS "The page's scripts are left as they are: no node, or no node_modules/terser"
    " (scripts/web.sh installs it)")
endif()

# vartik_web_page(TARGET FOLDER TITLE [ZIP FILE]): builds TARGET into FOLDER with a page
# TARGET.html of that title whose canvas has the drill window's size, and the page's files
# beside it; with ZIP, the licence texts of what the .wasm contains too, and a zip of FOLDER.
# The files are staged first (TARGET-page/ beside the build's folder, the program in
# TARGET-program/), and FOLDER is put together from them anew (cmake/web/page_folder.py)
# whenever one changes.
function(vartik_web_page target folder title)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "ZIP" "")
  set(program_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-program)
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/${target}-page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${program_dir})
  # Qt's platform needs these of the runtime; it starts with 50 MB, as Qt's own apps do, so that
  # the first frames need not grow the memory. No code is made from text at run time (embind
  # builds its calls without eval), so the page's Content-Security-Policy needs no 'unsafe-eval'.
  # The runtime is a web page's only, and emscripten's optimiser (wasm-opt) goes for the least
  # size (-Oz, after the build type's -Os), as Qt is built.
  target_link_options(${target} PRIVATE
    "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16"
    "SHELL:-s INITIAL_MEMORY=50MB"
    "SHELL:-s DYNAMIC_EXECUTION=0"
    "SHELL:-s ENVIRONMENT=web"
    -Oz)
  target_include_directories(${target} PRIVATE ${VARTIK_PAGE_PROTOCOL_DIR})
  set(VARTIK_PAGE_TITLE ${title})
  set(VARTIK_PAGE_PROGRAM ${target})
  set(VARTIK_PAGE_ICON vartik.png)
  set(staged ${staging}/${target}.html ${staging}/${target}.webmanifest ${staging}/protocol.js
    ${staging}/layout.css ${staging}/vartik.png ${staging}/sw.js)
  configure_file(${VARTIK_PAGE_SOURCE}/vartik.html.in ${staging}/${target}.html @ONLY)
  configure_file(${VARTIK_PAGE_SOURCE}/vartik.webmanifest.in ${staging}/${target}.webmanifest
    @ONLY)
  foreach(file ${VARTIK_PAGE_FILES} sw.js)
    configure_file(${VARTIK_PAGE_SOURCE}/${file} ${staging}/${file} COPYONLY)
    list(APPEND staged ${staging}/${file})
  endforeach()
  configure_file(${VARTIK_PAGE_PROTOCOL_DIR}/protocol.js ${staging}/protocol.js COPYONLY)
  # The window's size, from the form (cmake/layout.cmake).
  file(CONFIGURE OUTPUT ${staging}/layout.css CONTENT
"/* Written by cmake/web/page.cmake from ui/u_vartik.ui: the window's size. */
:root { --layout-width: ${VARTIK_WINDOW_WIDTH}px; --layout-height: ${VARTIK_WINDOW_HEIGHT}px; }
")
  configure_file(${PROJECT_SOURCE_DIR}/data/${VARTIK_APP_ID}.png ${staging}/vartik.png COPYONLY)
  if(arg_ZIP)
    # Qt and the fonts are in the .wasm, so their licences go with it, after a word on what
    # that means.
    vartik_licences(${staging}/LICENSES.txt ${PROJECT_SOURCE_DIR}/cmake/web/licences-header.txt
      TEXTS /usr/share/doc/fonts-liberation2/copyright)
    list(APPEND staged ${staging}/LICENSES.txt)
  endif()
  foreach(icon "icon-192:192:" "icon-maskable-512:512:#0000ff" "apple-touch-icon:180:")
    string(REPLACE ":" ";" icon ${icon})
    list(GET icon 0 name)
    list(GET icon 1 size)
    list(GET icon 2 ground)
    set(ground_option)
    if(ground)
      set(ground_option --background-color=${ground})
    endif()
    add_custom_command(OUTPUT ${staging}/${name}.png
      COMMAND ${VARTIK_RSVG_CONVERT} --width=${size} --height=${size} ${ground_option}
              --output=${staging}/${name}.png ${VARTIK_PAGE_ICON_SOURCE}
      DEPENDS ${VARTIK_PAGE_ICON_SOURCE})
    list(APPEND staged ${staging}/${name}.png)
  endforeach()
  set(assembler ${PROJECT_SOURCE_DIR}/cmake/web/page_folder.py)
  add_custom_command(OUTPUT ${staging}.stamp
    COMMAND ${VARTIK_SYSTEM_PYTHON} -B ${assembler} ${target} ${program_dir} ${staging} ${folder}
            ${VARTIK_PAGE_MINIFY}
    COMMAND ${CMAKE_COMMAND} -E touch ${staging}.stamp
    DEPENDS ${target} ${staged} ${assembler} ${VARTIK_PAGE_MINIFY}
    COMMENT "Putting ${folder} together")
  add_custom_target(${target}_page ALL DEPENDS ${staging}.stamp)
  if(arg_ZIP)
    get_filename_component(parent ${folder} DIRECTORY)
    get_filename_component(name ${folder} NAME)
    add_custom_command(OUTPUT ${arg_ZIP}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${arg_ZIP}
      COMMAND ${CMAKE_COMMAND} -E tar cf ${arg_ZIP} --format=zip ${name}
      WORKING_DIRECTORY ${parent}
      DEPENDS ${staging}.stamp
      COMMENT "Making ${arg_ZIP}")
    add_custom_target(${target}_zip ALL DEPENDS ${arg_ZIP})
  endif()
endfunction()

set(VARTIK_WEB_FOLDER ${CMAKE_BINARY_DIR}/vartik)
set(VARTIK_WEB_ZIP ${CMAKE_BINARY_DIR}/vartik-${PROJECT_VERSION}-web.zip)
