#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests get a virtual
# display (xvfb-run) and a private session bus (dbus-run-session) of their own.
#
#   scripts/test.sh [ctest arguments]   every test, or those the arguments pick
#   scripts/test.sh --sanitize          the end-to-end tests of the program built
#                                       with AddressSanitizer and UBSan (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

build=build
extra=()
targets=()
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build=build-asan
    extra=(-DRUDOZU_SANITIZE=ON)
    targets=(--target tst_host)
    # Leak reports are left out: the toolkit's libraries keep caches for the
    # process's lifetime on purpose. Every other finding ends the program.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    set -- -L e2e "$@"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUDOZU_WERROR=$werror \
    "${extra[@]}" >/dev/null
cmake --build "$build" "${targets[@]}"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# A display number of its own, so that runs side by side do not share one.
# -noreset: by default the server resets when its last client leaves, and a
# program connecting during that reset is turned away.
xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1920x1200x24 -noreset" \
    dbus-run-session -- ctest --test-dir "$build" --output-on-failure "$@"
[ "$build" = build ] || exit 0

# The Windows side, cross-compiled and run under Wine. Without a cross
# compiler or Wine it is skipped, and said so: skipped is not passed.
status=0
scripts/test-windows.sh || status=$?
if [ $status -eq 77 ]; then
    echo "Windows tests were SKIPPED, not run." >&2
elif [ $status -ne 0 ]; then
    exit $status
fi
