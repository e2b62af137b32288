#!/usr/bin/env python3
"""Asks an X window to close the way a window manager's close button does:
a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.

Usage: wmclose.py WINDOW_ID [COUNT]   (COUNT requests, one right after another)
"""
import ctypes
import sys

from x11message import atom, client_message, open_display, x11

CURRENT_TIME = 0

display = open_display()
window = int(sys.argv[1], 0)
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1
event = client_message(display, window, b"WM_PROTOCOLS",
                       [atom(display, b"WM_DELETE_WINDOW"), CURRENT_TIME])
for _ in range(count):
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
