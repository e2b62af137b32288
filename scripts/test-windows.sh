#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 against Qt for Windows
# (scripts/build-qt-windows.sh: unpacked from RUDOZU_QT_WINDOWS_ARCHIVE, or
# built from Debian's sources) into build-windows/, and runs its tests under
# Wine in a fresh Wine prefix inside one virtual display: core's Qt tests,
# the host's against its stand-in engine, and the program folder as a user
# unpacks it. Arguments go to ctest.
#
# Exit status 77 means the tests were skipped (no cross compiler or no Wine);
# scripts/test.sh reports that as skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
    echo "Windows tests: SKIPPED ($1)" >&2
    exit 77
}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "x86_64-w64-mingw32-g++-posix not found"
command -v wine >/dev/null || skip "wine not found"
command -v xvfb-run >/dev/null || skip "xvfb-run not found"

qt=$(scripts/build-qt-windows.sh | tail -n 1)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
build=build-windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DRUDOZU_QT_WINDOWS_PREFIX="$qt" \
    -DRUDOZU_WERROR=$werror >/dev/null
cmake --build "$build"

prefix=$(mktemp -d)
trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8

# One display around every wine command: the prefix's first window needs it.
xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 2560x1600x24 -noreset" bash -c '
    set -e
    # A server that stays up for the whole run spares every test its start.
    # Its output, and that of the services wineboot starts, goes nowhere: they
    # would hold the caller'"'"'s pipe open.
    wineserver -p >/dev/null 2>&1
    wineboot -u >/dev/null 2>&1
    # Without a window manager, closing a managed window stalls for seconds.
    wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null
    # Qt writes its logs and its tests'"'"' results to a console only, and
    # Wine drops every QT_* variable of the caller: a piped run would show
    # nothing. Windows'"'"' own environment of the prefix carries it.
    wine reg add "HKCU\\Environment" /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null
    # A crash ends the program; Wine'"'"'s dialog would wait for a click.
    wine reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    status=0
    ctest --test-dir "$0" --output-on-failure "${@}" || status=$?
    wineserver -k
    exit $status
' "$build" "$@"
