#!/usr/bin/env bash
# Start-up time to the first frame and memory at that point, over N runs.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}

if [ -z "${RUDOZU_BENCH_INNER:-}" ]; then
    export RUDOZU_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- "$here/$(basename "$0")" "$build" "$runs"
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
for i in $(seq "$runs"); do
    log=$(mktemp)
    XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="rudozu.engine.debug=true" \
        "$build/rudozu" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do grep -q "first frame" "$log" && break; sleep 0.1; done
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    echo "run $i: $(grep -o 'first frame after [0-9]* ms' "$log"), RSS $((rss / 1024)) MiB"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -f "$log"
done
