# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Packages of what the install rules put in place: `cpack -G DEB` in a build folder makes
# vartik_<version>_<arch>.deb (see the README, "Installing").
set(CPACK_PACKAGE_NAME vartik)
set(VARTIK_PACKAGE_CONTACT "Vartik developers <vartik@example.org>"
    CACHE STRING "Maintainer named in the packages: \"Name <e-mail>\"")
set(CPACK_PACKAGE_CONTACT "${VARTIK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practise the division of whole numbers")
# Debian shows the lines as they are: each under 80 characters, an empty one between paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Vartik deals random division problems with a whole-number result, such as"
  "42 : 7, up to a largest dividend that the learner chooses (10 to 1000),"
  "judges each answer and counts problems and errors. Its texts are in Czech."
  ""
  "Vartik dává náhodné příklady na dělení beze zbytku až do zvoleného"
  "největšího dělence, posuzuje odpovědi a počítá příklady a chyby.")
set(CPACK_STRIP_FILES ON)

# Windows has its zip and MSI from cmake/windows/packages.cmake, made with every build; CPack
# would only make a second zip, of other contents.
if(WIN32)
  return()
endif()

if(APPLE)
  set(CPACK_GENERATOR DragNDrop)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The dependencies are those of the program's shared libraries, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
