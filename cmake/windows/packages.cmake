# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The Windows packages, made with the program: the portable zip (the .exe and the licence texts,
# for one computer or a USB stick) and the MSI for managed computers, built by wixl (msitools).

set(VARTIK_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package)
set(VARTIK_ZIP ${CMAKE_BINARY_DIR}/vartik-${PROJECT_VERSION}-windows-x64.zip)
set(VARTIK_MSI ${CMAKE_BINARY_DIR}/vartik-${PROJECT_VERSION}-x64.msi)

# The program's own licence first, then Qt's: Qt is linked in, so its licence and those of its
# bundled parts go with the program, after a word on what that means for its users. The GPL's
# text among Qt's, on which the LGPL builds, is the program's licence too and is not given twice.
include(${PROJECT_SOURCE_DIR}/cmake/licences.cmake)
vartik_licences(${VARTIK_PACKAGE_STAGE}/LICENSES.txt ${CMAKE_CURRENT_LIST_DIR}/licences-header.txt
  GPL_HEADING "GNU GPL version 3: Vartik's licence, and the base of Qt's LGPL")

add_custom_command(OUTPUT ${VARTIK_PACKAGE_STAGE}/vartik.exe
  COMMAND ${CMAKE_STRIP} -o ${VARTIK_PACKAGE_STAGE}/vartik.exe $<TARGET_FILE:vartik>
  DEPENDS vartik
  COMMENT "Stripping vartik.exe for the packages")
add_custom_command(OUTPUT ${VARTIK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${VARTIK_ZIP} --format=zip vartik.exe LICENSES.txt
  WORKING_DIRECTORY ${VARTIK_PACKAGE_STAGE}
  DEPENDS ${VARTIK_PACKAGE_STAGE}/vartik.exe ${VARTIK_PACKAGE_STAGE}/LICENSES.txt
  COMMENT "Making ${VARTIK_ZIP}")

find_program(VARTIK_WIXL wixl)
if(VARTIK_WIXL)
  set(wxs ${VARTIK_PACKAGE_STAGE}/vartik.wxs)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/vartik.wxs ${wxs} COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/${VARTIK_APP_ID}.ico ${VARTIK_PACKAGE_STAGE}/vartik.ico
    COPYONLY)
  add_custom_command(OUTPUT ${VARTIK_MSI}
    COMMAND ${VARTIK_WIXL} --arch x64 -D Version=${PROJECT_VERSION}
      -D "Manufacturer=${CPACK_PACKAGE_VENDOR}" -D "Description=Division practice"
      -o ${VARTIK_MSI} ${wxs}
    DEPENDS ${wxs} ${VARTIK_PACKAGE_STAGE}/vartik.exe ${VARTIK_PACKAGE_STAGE}/LICENSES.txt
      ${VARTIK_PACKAGE_STAGE}/vartik.ico
    COMMENT "Making ${VARTIK_MSI}"
    VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${VARTIK_ZIP} ${VARTIK_MSI})
else()
  message(STATUS "wixl not found: no MSI (Debian: wixl)")
  add_custom_target(windows_packages ALL DEPENDS ${VARTIK_ZIP})
endif()
