#!/usr/bin/env python3
"""Asks the window manager to maximise an X window, or to restore it, the way
a pager or a title-bar button does: a _NET_WM_STATE client message to the root
window.

Usage: wmmaximize.py WINDOW_ID on|off
"""
import ctypes
import sys

from x11message import atom, client_message, open_display, x11

SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
REMOVE, ADD = 0, 1
FROM_APPLICATION_OR_PAGER = 2

display = open_display()
event = client_message(display, int(sys.argv[1], 0), b"_NET_WM_STATE", [
    ADD if sys.argv[2] == "on" else REMOVE,
    atom(display, b"_NET_WM_STATE_MAXIMIZED_VERT"),
    atom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ"),
    FROM_APPLICATION_OR_PAGER,
])
x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0,
               SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
