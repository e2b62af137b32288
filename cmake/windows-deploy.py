#!/usr/bin/env python3
"""Fills the Windows program folder with what rudozu.exe and data/app.so need.

There is no windeployqt for a Linux build machine; this does its part for
this program: the Qt platform plug-in, the QML modules the views import (each
module's own files, not its sub-modules), Qt's own Japanese texts, then every
DLL that any executable or DLL in the folder imports, found in the Qt prefix
or in MinGW's runtime folders, until nothing is missing. A name found nowhere
must be Windows' own; the check of the folder (tests/windows) says so.

    windows-deploy.py FOLDER QT_PREFIX STRIP RUNTIME_DIR... --qml MODULE... --font FILE...
"""

import argparse
import os
import shutil
import subprocess
import sys


def imported_dlls(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines()
            if line.strip().startswith("DLL Name:")]


def copy_if_newer(source, target):
    if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source):
        return False
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("qt_prefix")
    parser.add_argument("objdump")
    parser.add_argument("strip")
    parser.add_argument("runtime_dirs", nargs="*")
    parser.add_argument("--qml", nargs="*", default=[])
    parser.add_argument("--font", nargs="*", default=[])
    args = parser.parse_args()
    folder, qt = args.folder, args.qt_prefix

    copy_if_newer(os.path.join(qt, "plugins", "platforms", "qwindows.dll"),
                  os.path.join(folder, "plugins", "platforms", "qwindows.dll"))
    for module in args.qml:
        source = os.path.join(qt, "qml", module)
        if not os.path.isdir(source):
            sys.exit(f"windows-deploy: no QML module {module} in {qt}/qml")
        for name in os.listdir(source):
            if os.path.isfile(os.path.join(source, name)) and not name.endswith(".qmltypes"):
                copy_if_newer(os.path.join(source, name), os.path.join(folder, "qml", module, name))
    copy_if_newer(os.path.join(qt, "translations", "qt_ja.qm"),
                  os.path.join(folder, "translations", "qt_ja.qm"))
    for font in args.font:
        copy_if_newer(font, os.path.join(folder, "data", "fonts", os.path.basename(font)))

    # The DLLs: by name, case-insensitive as Windows finds them.
    available = {}
    for directory in [os.path.join(qt, "bin")] + args.runtime_dirs:
        for name in os.listdir(directory):
            if name.lower().endswith(".dll"):
                available.setdefault(name.lower(), os.path.join(directory, name))
    present = {name.lower() for name in os.listdir(folder)}
    pending = []
    for root, _, files in os.walk(folder):
        pending += [os.path.join(root, f) for f in files
                    if f.lower().endswith((".exe", ".dll", ".so"))]
    while pending:
        for name in imported_dlls(args.objdump, pending.pop()):
            key = name.lower()
            if key in present or key not in available:
                continue
            present.add(key)
            target = os.path.join(folder, os.path.basename(available[key]))
            if copy_if_newer(available[key], target) and not available[key].startswith(qt):
                # MinGW's runtime comes with its symbols (libstdc++: 24 MB).
                subprocess.run([args.strip, "--strip-unneeded", target], check=True)
            pending.append(target)


if __name__ == "__main__":
    main()
