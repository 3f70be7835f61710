# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the -posix compilers, whose
# std::thread and std::mutex the Qt sources need). Used for Qt itself and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARTIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARTIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARTIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VARTIK_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot (and the prefixes the caller appends), never
# from the Linux system; programs (the host's moc, uic, rcc) from the Linux system.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VARTIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would report the Linux system's libraries.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "No pkg-config when cross-compiling for Windows")
