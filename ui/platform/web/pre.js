// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// Run before the program starts. A browser has no program file: argv[0] would be emscripten's
// "./this.program", and message boxes take their caption from it.
Module['thisProgram'] = 'vartik';
