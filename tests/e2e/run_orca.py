#!/usr/bin/env python3
"""Starts Debian's Orca screen reader as its own command does, with its debug log (what it says
is logged as SPEECH OUTPUT) in argv[1] and its preferences in argv[2], but without the command's
refusal to start beside another Orca of the same user: runs of other tests (or another user's
session under the same account) go side by side, each with its own buses and display."""
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from orca import debug  # noqa: E402

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w")
prefs = sys.argv[2] if len(sys.argv) > 2 else None
sys.argv = sys.argv[:1]

from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
manager.activate(prefs, {})
sys.exit(orca.main())
