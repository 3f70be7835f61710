# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The licence texts that go with a program into which Qt is linked statically: the Windows
# program and the web page.
include_guard(GLOBAL)

find_package(Qt6 REQUIRED COMPONENTS Core)

# vartik_licences(OUTPUT HEADER [TEXTS file...] [GPL_HEADING heading]): writes OUTPUT: HEADER, a
# word on what the licences mean for this program, with @PROJECT_VERSION@, @qt_version@ and
# @qt_debian_version@ filled in; then each of TEXTS as it is; then Qt's licence and the notices
# of its bundled parts, which the Qt build script leaves beside the Qt (scripts/qt_build.sh), the
# GPL's text among them under GPL_HEADING where that is given. OUTPUT is only written when it
# changes, so what is made of it is not made again for nothing.
function(vartik_licences output header)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "GPL_HEADING" "TEXTS")
  set(qt_notices ${QT6_INSTALL_PREFIX}/NOTICES.txt)
  if(NOT EXISTS ${qt_notices})
    message(FATAL_ERROR "${qt_notices} is missing: build this Qt with scripts/windows.sh or "
                        "scripts/web.sh")
  endif()
  file(STRINGS ${QT6_INSTALL_PREFIX}/debian-source-version.txt qt_debian_version LIMIT_COUNT 1)
  set(qt_version ${Qt6Core_VERSION})
  file(READ ${header} text)
  string(CONFIGURE "${text}" licences @ONLY)
  foreach(file ${arg_TEXTS})
    file(READ ${file} text)
    string(APPEND licences "\n${text}")
  endforeach()
  file(READ ${qt_notices} text)
  if(arg_GPL_HEADING)
    string(REPLACE "\nQt GPL-3.0-only\n" "\n${arg_GPL_HEADING}\n" text "${text}")
  endif()
  string(APPEND licences "\n${text}")
  file(WRITE ${output}.new "${licences}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
  # The Qt build script writes Qt's texts anew when what writes them changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header} ${arg_TEXTS}
    ${qt_notices})
endfunction()
