#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests get a virtual
# display (xvfb-run) and a private session bus (dbus-run-session) of their own;
# the bus activates nothing that the machine has installed
# (tests/support/session-bus.conf).
#
#   scripts/test.sh [ctest arguments]   every test, or those the arguments pick
#   scripts/test.sh --sanitize          every test, the end-to-end ones included,
#                                       of the program built with AddressSanitizer
#                                       and UBSan (build-asan/)
#   scripts/test.sh --fuzz              each libFuzzer target for FUZZ_SECONDS
#                                       (default 30) with ASan and UBSan
#                                       (build-fuzz/, clang)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

if [ "${1:-}" = "--fuzz" ]; then
    shift
    # Leaks are checked too: every input runs the decoders from scratch.
    export ASAN_OPTIONS=abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRUDOZU_FUZZ=ON -DRUDOZU_BUILD_TESTS=OFF >/dev/null
    cmake --build build-fuzz --target fuzz_all
    corpus=build-fuzz/corpus
    findings=build-fuzz/findings
    rm -rf "$corpus/seeds"
    python3 fuzz/make_corpus.py "$corpus/seeds"
    mkdir -p "$findings"
    for target in sharetext storedstate timerrecords linkquery importreading inireading; do
        echo "== fuzz_$target, ${FUZZ_SECONDS:-30} s"
        # The first folder keeps what the runs found; the seeds are read only.
        mkdir -p "$corpus/$target"
        status=0
        build-fuzz/fuzz/fuzz_$target -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 \
            -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
            -artifact_prefix="$findings/$target-" "$corpus/$target" "$corpus/seeds/$target" \
            >"$findings/$target.log" 2>&1 || status=$?
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$findings/$target.log" || true
        if [ $status -ne 0 ]; then
            tail -n 60 "$findings/$target.log" >&2
            echo "fuzz_$target found a fault; the input is in $findings" >&2
            exit 1
        fi
    done
    exit 0
fi

build=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build=build-asan
    # -O1 with line tables only: the build takes far less time, and every
    # report still names file and line.
    extra=(-DRUDOZU_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
    # Leak reports are left out: the toolkit's libraries keep caches for the
    # process's lifetime on purpose. Every other finding ends the program.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUDOZU_WERROR=$werror \
    "${extra[@]}" >/dev/null
cmake --build "$build"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# A display number of its own, so that runs side by side do not share one.
# -noreset: by default the server resets when its last client leaves, and a
# program connecting during that reset is turned away.
xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1920x1200x24 -noreset" \
    dbus-run-session --config-file=tests/support/session-bus.conf -- ctest --test-dir "$build" --output-on-failure "$@"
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
