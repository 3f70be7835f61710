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
  file(READ ${form_file} form)
  set(geometry "[ \n]*<property name=\"geometry\"><rect>")
  foreach(field x y width height)
    string(APPEND geometry "<${field}>(-?[0-9]+)</${field}>")
  endforeach()
  string(REGEX MATCHALL "name=\"[A-Za-z0-9]+\">${geometry}" widgets "${form}")
  set(header "")
  set(table "")
  foreach(widget IN LISTS widgets)
    string(REGEX MATCH "name=\"([A-Za-z0-9]+)\">${geometry}" _ "${widget}")
    set(place ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5})
    list(JOIN place ", " numbers)
    string(APPEND header "inline constexpr QRect ${CMAKE_MATCH_1}{${numbers}};\n")
    list(JOIN place " " numbers)
    string(APPEND table "${CMAKE_MATCH_1} ${numbers}\n")
  endforeach()
  string(REGEX MATCH "(^|\n)Form1 -?[0-9]+ -?[0-9]+ ([0-9]+) ([0-9]+)" window "${table}")
  if(NOT window OR NOT table MATCHES "(^|\n)Edit1 ")
    message(FATAL_ERROR "no window's or controls' places found in ${form_file}")
  endif()
  string(REGEX MATCH "([0-9]+) ([0-9]+)$" _ "${window}")
  set(VARTIK_WINDOW_WIDTH ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(VARTIK_WINDOW_HEIGHT ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(dir ${PROJECT_BINARY_DIR}/layout)
  # Written only when changed, so that a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${dir}/vartik_layout.h CONTENT
"// Generated from ui/u_vartik.ui by cmake/layout.cmake; x, y, width, height.
#pragma once

#include <QRect>

namespace vartik::layout {
${header}}  // namespace vartik::layout
" @ONLY)
  file(CONFIGURE OUTPUT ${dir}/layout.txt CONTENT
"# Generated from ui/u_vartik.ui by cmake/layout.cmake: name x y width height
${table}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form_file})
  set(VARTIK_LAYOUT_DIR ${dir} PARENT_SCOPE)
  set(VARTIK_LAYOUT ${dir}/layout.txt PARENT_SCOPE)
endfunction()
