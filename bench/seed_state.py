#!/usr/bin/env python3
"""Writes a preferences file holding a saved list of N timers.

Usage: seed_state.py CONFIG_HOME N [SECONDS [STEP]]
Each timer lasts SECONDS (default 60 + its position) and has the step flag
STEP (1 or 0, default 1).
The list is encoded the way the program stores it (compact JSON, gzip,
Base64), with Python's standard library only.
"""
import sys

from storedstate import write_state

config_home, count = sys.argv[1], int(sys.argv[2])
seconds = int(sys.argv[3]) if len(sys.argv) > 3 else None
step = sys.argv[4] != "0" if len(sys.argv) > 4 else True
timers = [{"duration": seconds if seconds is not None else 60 + i, "step": step,
           "name": f"Timer {i + 1}"} for i in range(count)]
write_state(config_home, {"current": {"name": "Rudozu", "timers": timers}, "history": []})
