# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""What the browser tests share, one job a module.

layout         the window's places, from the table the build generates

Importing it writes nothing, as long as the script sets sys.dont_write_bytecode before it
imports the package: it lives in the source tree.
"""
