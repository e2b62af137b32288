#!/usr/bin/env python3
"""Every DLL that a program or library of the Windows program folder imports
lies in the folder, or is one that every Windows 10 and 11 has itself.

    check-imports.py FOLDER OBJDUMP
"""
import os
import subprocess
import sys

# Windows' own: the system's DLLs that Qt, MinGW's runtime and the program
# link, and the API sets that forward to them.
WINDOWS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",
    "d3d11.dll", "d3d12.dll", "d3d9.dll", "d3dcompiler_47.dll", "dwmapi.dll", "dwrite.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "iphlpapi.dll", "kernel32.dll", "mpr.dll",
    "msvcrt.dll", "netapi32.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "opengl32.dll",
    "secur32.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "winspool.drv", "ws2_32.dll",
    "wtsapi32.dll", "dnsapi.dll", "cfgmgr32.dll", "dwmapi.dll", "propsys.dll", "mf.dll",
    "mfplat.dll", "mfreadwrite.dll", "d2d1.dll", "winhttp.dll", "crypt32.dll", "wininet.dll",
}

folder, objdump = sys.argv[1], sys.argv[2]
present = set()
binaries = []
for root, _, files in os.walk(folder):
    for name in files:
        present.add(name.lower())
        if name.lower().endswith((".exe", ".dll", ".so")):
            binaries.append(os.path.join(root, name))

missing = []
for binary in sorted(binaries):
    out = subprocess.run([objdump, "-p", binary], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if not line.startswith("DLL Name:"):
            continue
        dll = line.split(":", 1)[1].strip().lower()
        if dll in present or dll in WINDOWS or dll.startswith(("api-ms-win-", "ext-ms-win-")):
            continue
        missing.append(f"{os.path.relpath(binary, folder)} imports {dll}")

print(f"{len(binaries)} programs and libraries looked at")
if missing:
    print("\n".join(missing))
    sys.exit(1)
