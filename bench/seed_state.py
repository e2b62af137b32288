#!/usr/bin/env python3
"""Writes a preferences file holding a saved list of N timers.

Usage: seed_state.py CONFIG_HOME N [SECONDS [STEP]]
Each timer lasts SECONDS (default 60 + its position) and has the step flag
STEP (1 or 0, default 1).
The list is encoded the way the program stores it (compact JSON, gzip,
Base64), with Python's standard library only.
"""
import base64
import gzip
import json
import os
import sys

config_home, count = sys.argv[1], int(sys.argv[2])
seconds = int(sys.argv[3]) if len(sys.argv) > 3 else None
step = sys.argv[4] != "0" if len(sys.argv) > 4 else True
timers = [{"duration": seconds if seconds is not None else 60 + i, "step": step,
           "name": f"Timer {i + 1}"} for i in range(count)]
document = {"current": {"name": "Rudozu", "timers": timers}, "history": []}
text = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode()
share = base64.b64encode(gzip.compress(text, compresslevel=6, mtime=0)).decode()
folder = os.path.join(config_home, "rudozu")
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, "preferences.ini"), "w", encoding="utf-8") as f:
    f.write(f"[General]\nrudozu_state={share}\nhas_shown_tutorial=true\n")
