# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers

"""Starts the installed Orca as its own program does, with two differences that keep a test
apart from anything else on the machine: the process is not renamed "orca", so it neither
refuses to start beside a user's Orca nor is found by one started with --replace; and the
debug log is written line by line, so that a test can wait on it.

    /usr/bin/python3 orca_headless.py DEBUG_LOG
"""

import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402  (after the debug settings, as Orca's own launcher does)

manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
