# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Makes the .deb of the build in BUILD_DIR with CPack in WORK_DIR, unpacks it there, and
# checks that it holds the program, its desktop files and Debian's documents and nothing else
# (no test or benchmark program, no library or header), that it depends on Qt's widget library,
# and, where LINTIAN is given, that Debian's package checker finds no error and no warning.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB package ${WORK_DIR}/vartik_${VERSION}_*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  file(GLOB made ${WORK_DIR}/*.deb)
  message(FATAL_ERROR "expected one vartik_${VERSION}_<arch>.deb, CPack made: ${made}")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT files)
set(expected
    usr/bin/vartik
    usr/share/applications/${APP_ID}.desktop
    usr/share/doc/vartik/changelog.gz
    usr/share/doc/vartik/copyright
    usr/share/icons/hicolor/128x128/apps/${APP_ID}.png
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/vartik.1.gz
    usr/share/metainfo/${APP_ID}.metainfo.xml)
set(problems)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " files_lines "${files}")
  list(APPEND problems "the package holds\n  ${files_lines}")
endif()

# field value pattern: a control field of the package and what it must match.
foreach(check "Package;^vartik$" "Version;^${VERSION}$" "Section;^education$"
              "Depends;(^|, )libqt6widgets6( |,|$)")
  list(GET check 0 field)
  list(GET check 1 pattern)
  execute_process(COMMAND ${DPKG_DEB} -f ${package} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT value MATCHES "${pattern}")
    list(APPEND problems "${field}: \"${value}\" does not match ${pattern}")
  endif()
endforeach()

# A new version needs its entry in the metadata that software centres show, and in the
# package's changelog, whose newest entry comes first.
file(READ ${root}/usr/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  list(APPEND problems "the metainfo file has no <release version=\"${VERSION}\">")
endif()
execute_process(COMMAND ${GZIP} -dc ${root}/usr/share/doc/vartik/changelog.gz
                OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog MATCHES "^vartik \\(${VERSION}\\) ")
  list(APPEND problems "the changelog's first entry is not for vartik (${VERSION})")
endif()

# Lintian's errors and warnings are what Debian's rules require of every package; its info and
# pedantic tags are advice.
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-level ">=warning"
                          ${package}
                  RESULT_VARIABLE lintian_result OUTPUT_VARIABLE lintian_output
                  ERROR_VARIABLE lintian_output)
  if(NOT lintian_result EQUAL 0)
    list(APPEND problems "lintian (${lintian_result}):\n${lintian_output}")
  endif()
endif()

if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "${problems}")
endif()
