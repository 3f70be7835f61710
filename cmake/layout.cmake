# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The places of the window and its controls, read from the form (ui/u_vartik.ui) as the build
# is configured, so that the web page and every test take them from there rather than writing
# them out:
#   vartik_layout.h  for C++: one constexpr QRect a control, named as in the form
#                    (vartik::layout::Edit1);
#   layout.txt       for shell and Python: "NAME X Y WIDTH HEIGHT", one line a control.
# The form's own line gives the window: its client area's size, and where its frame starts.
# Sets VARTIK_LAYOUT_DIR (the folder of both), VARTIK_LAYOUT (the path of layout.txt) and
# VARTIK_WINDOW_WIDTH and VARTIK_WINDOW_HEIGHT (the window's client area).

function(vartik_layout_table)
  set(form_file ${PROJECT_SOURCE_DIR}/ui/u_vartik.ui)
  set(reader ${PROJECT_SOURCE_DIR}/cmake/layout.py)
  set(dir ${PROJECT_BINARY_DIR}/layout)
  # An XML reader, so that the form may be indented as Qt Designer or any XML tool writes it:
  # Debian's Python on the machine that builds, whatever the target.
  find_program(VARTIK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  # It writes both files only when they change, so that a new configure rebuilds nothing, and
  # prints the window's size.
  execute_process(COMMAND ${VARTIK_SYSTEM_PYTHON} -B ${reader} ${form_file} ${dir}
    OUTPUT_VARIABLE window RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT window MATCHES "^([0-9]+) ([0-9]+)\n$")
    message(FATAL_ERROR "reading the window's places from ${form_file} failed (${status})")
  endif()
  set(VARTIK_WINDOW_WIDTH ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(VARTIK_WINDOW_HEIGHT ${CMAKE_MATCH_2} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form_file} ${reader})
  set(VARTIK_LAYOUT_DIR ${dir} PARENT_SCOPE)
  set(VARTIK_LAYOUT ${dir}/layout.txt PARENT_SCOPE)
endfunction()
