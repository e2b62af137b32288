#!/usr/bin/env bash
# Measures the CPU time the program uses while idle with 25 timers, and while
# one timer runs. Usage: bench/idle_cpu.sh [build-dir] [seconds]
# Runs under its own Xvfb and session bus; prints CPU seconds per phase.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-30}

if [ -z "${RUDOZU_BENCH_INNER:-}" ]; then
    export RUDOZU_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- "$here/$(basename "$0")" "$build" "$seconds"
fi

config=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$config"' EXIT
python3 "$here/seed_state.py" "$config" 25
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb "$build/rudozu" >/dev/null 2>&1 &
pid=$!
sleep 5 # let start-up finish

cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
ticks=$(getconf CLK_TCK)

before=$(cpu); sleep "$seconds"; after=$(cpu)
echo "idle, 25 timers, ${seconds}s: $(echo "scale=3; ($after - $before) / $ticks" | bc) s CPU"

window=$(xdotool search --onlyvisible --pid "$pid" --class rudozu | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" space
sleep 1
before=$(cpu); sleep "$seconds"; after=$(cpu)
echo "one timer running, ${seconds}s: $(echo "scale=3; ($after - $before) / $ticks" | bc) s CPU"
