#!/usr/bin/env python3
"""The program with a preferences file full of other tools' keys: how soon
its window appears, how long a save takes and how soon it ends.

    bench/largepreferences.py [--build build-release] [--runs 5]

Two files beside the program's own keys (the saved lists, the tutorial
seen): 100,000 keys in [General], and 20,000 sections of one key each; and,
to compare, a file of the program's keys alone.
For each run and file:

  - window: from the start to the first frame (the program reports it on
    stderr with rudozu.engine.debug);
  - save: Ctrl+N adds a row, which the program saves at once; from the key
    press (xdotool's own start included) to the new file renamed over the
    old one (polled every millisecond), which holds the new row;
  - end: from SIGTERM, which writes the lists once more, to the end of the
    process.

Each figure is the median (min-max) of the runs. Measure a release build
(cmake -DCMAKE_BUILD_TYPE=Release). Runs on a virtual display of its own
(xvfb-run) with a session bus that starts none of the machine's services.
Python's standard library and xdotool only.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from storedstate import preferences_path, read_state, share_text
from virtualsession import rerun_inside

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

STATE = {"current": {"name": "Big file", "timers": [
    {"duration": 60, "step": False, "name": "Row 1"}]}, "history": []}


def program_keys():
    return (f"[General]\nrudozu_state={share_text(STATE)}\nhas_shown_tutorial=true\n")


def many_keys(count):
    return program_keys() + "".join(f"k{i}={i % 10}\n" for i in range(count))


def many_sections(count):
    return program_keys() + "".join(f"[s{i}]\nk={i % 10}\n" for i in range(count))


def rows(config):
    document = read_state(preferences_path(config))
    try:
        return len(document["current"]["timers"])
    except (TypeError, KeyError):
        return -1


def wait_for(predicate, timeout, step=0.005):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return False


def one_run(binary, text):
    config = tempfile.mkdtemp(prefix="rudozu-largeprefs-")
    path = preferences_path(config)
    os.makedirs(os.path.dirname(path))
    with open(path, "w") as f:
        f.write(text)
    log_path = os.path.join(config, "run.log")
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
               QT_LOGGING_RULES="rudozu.engine.debug=true")
    log = open(log_path, "w")
    started = time.monotonic()
    process = subprocess.Popen([binary], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        def first_frame():
            with open(log_path, errors="replace") as f:
                return "first frame" in f.read()
        if not wait_for(first_frame, 600, step=0.002):
            raise RuntimeError("no first frame")
        window_s = time.monotonic() - started
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(process.pid)], capture_output=True, text=True,
                                timeout=60).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        # Every save renames a new file over the old one.
        before = os.stat(path).st_ino
        pressed = time.monotonic()
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+n"], check=True)
        if not wait_for(lambda: os.stat(path).st_ino != before, 600, step=0.001):
            raise RuntimeError("no save")
        save_s = time.monotonic() - pressed
        if rows(config) != 2:
            raise RuntimeError("the save does not hold the new row")
        ending = time.monotonic()
        process.terminate()
        process.wait(600)
        end_s = time.monotonic() - ending
        with open(log_path, errors="replace") as f:
            if "cannot parse" in f.read():
                raise RuntimeError("the program did not read the file in full")
        return window_s, save_s, end_s
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        log.close()
        shutil.rmtree(config, ignore_errors=True)


def spread(values):
    ms = sorted(v * 1000 for v in values)
    return f"{statistics.median(ms):.0f} ms ({ms[0]:.0f}-{ms[-1]:.0f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build-release"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    rerun_inside()

    binary = os.path.abspath(os.path.join(args.build, "rudozu"))
    for name, text in (("the program's keys alone", program_keys()),
                       ("100,000 keys", many_keys(100000)),
                       ("20,000 sections", many_sections(20000))):
        figures = [one_run(binary, text) for _ in range(args.runs)]
        print(f"{name} ({len(text.encode()) / 1e6:.2f} MB): "
              f"window {spread([f[0] for f in figures])}, "
              f"save {spread([f[1] for f in figures])}, "
              f"end {spread([f[2] for f in figures])}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
