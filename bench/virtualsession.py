"""A virtual display and a session bus of the benchmark's own."""
import os
import shutil
import subprocess
import sys
import tempfile

# The session bus of the runs: it starts none of the machine's services.
SESSION_BUS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "tests", "support", "session-bus.conf")


def rerun_inside():
    """Runs this script again under xvfb-run and dbus-run-session and exits
    with its code; returns at once when already inside."""
    if "RUDOZU_BENCH_INNER" in os.environ:
        return
    os.environ["RUDOZU_BENCH_INNER"] = "1"
    runtime = tempfile.mkdtemp(prefix="rudozu-runtime-")
    os.environ["XDG_RUNTIME_DIR"] = runtime
    argv = ["xvfb-run", "-a", "-n", str(300 + os.getpid() % 600), "-s",
            "-screen 0 1920x1200x24 -noreset", "dbus-run-session", "--config-file=" + SESSION_BUS,
            "--", sys.executable, *sys.argv]
    try:
        sys.exit(subprocess.run(argv).returncode)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
