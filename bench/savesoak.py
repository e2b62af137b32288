#!/usr/bin/env python3
"""Crash safety of saving: the real program killed with SIGKILL while it saves.

Usage: bench/savesoak.py [--build DIR] [--kills N] [--seed S]
       (default: build/, 1000 kills). Runs inside xvfb-run and dbus-run-session
       by itself.

Every start gets three share links on its command line; each import saves the
current list and puts the previous one into the history, so the program
writes its preferences file several times in its first second. The program is
killed at a random moment of that second. The next start is the check:

  unreadable stores  the stored state does not decode, or the program logs
                     "Error loading state" / keeps "rudozu_state_unreadable"
  lost lists         the newest list seen in the file before the kill, or the
                     list that was current when the start began, is neither
                     the current list nor in the history after the kill
  start hangs        no first frame within 20 s
  stale locks        a "preferences.ini.lock" left after a start that ended
                     normally

Python's standard library only.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from storedstate import read_state, share_link

from virtualsession import SESSION_BUS

HERE = os.path.dirname(os.path.abspath(__file__))


def names(document):
    if not isinstance(document, dict):
        return set()
    return {document["current"]["name"]} | {entry["name"] for entry in document["history"]}


def start(binary, env, arguments, log_path):
    log = open(log_path, "w")
    process = subprocess.Popen([binary, *arguments], env=env, stdout=log, stderr=subprocess.STDOUT)
    return process, log


def wait_first_frame(process, log_path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(log_path, errors="replace") as f:
            if "first frame" in f.read():
                return True
        if process.poll() is not None:
            return False
        time.sleep(0.02)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    if "RUDOZU_SOAK_INNER" not in os.environ:
        os.environ["RUDOZU_SOAK_INNER"] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-n", str(300 + os.getpid() % 600), "-s", "-screen 0 1280x800x24 -noreset",
                               "dbus-run-session", "--config-file=" + SESSION_BUS, "--", sys.executable, *sys.argv])

    # SIGTERM ends the run early; the figures so far are still printed.
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    binary = os.path.abspath(os.path.join(args.build, "rudozu"))
    rng = random.Random(args.seed)
    config = tempfile.mkdtemp(prefix="rudozu-soak-")
    prefs = os.path.join(config, "rudozu", "preferences.ini")
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
               QT_LOGGING_RULES="rudozu.engine.debug=true")
    log_path = os.path.join(config, "run.log")

    kills = unreadable = lost = hangs = stale = 0
    stopped = False
    serial = 0
    window = 1.5  # seconds after start in which the kill falls; measured below
    started = time.monotonic()
    try:
        # One clean run first: how long the imports and their saves take.
        links = []
        for _ in range(3):
            serial += 1
            links.append(share_link(f"Soak {serial}", [
                {"duration": 60 + serial, "step": True, "name": f"t{serial}"}]))
        t0 = time.monotonic()
        process, log = start(binary, env, links, log_path)
        while f"Soak {serial}" not in names(read_state(prefs)) and time.monotonic() - t0 < 20:
            time.sleep(0.01)
        window = max(0.3, (time.monotonic() - t0) * 1.2)
        process.send_signal(signal.SIGTERM)
        process.wait()
        log.close()
        print(f"saves of one start end after {window / 1.2:.2f} s; kills fall in 0..{window:.2f} s")

        while kills < args.kills and not stopped:
            before = read_state(prefs)
            seen = names(before)
            links = []
            for _ in range(3):
                serial += 1
                links.append(share_link(f"Soak {serial}", [
                    {"duration": 60 + serial, "step": serial % 2 == 0, "name": f"t{serial}"}
                    for _ in range(1 + serial % 5)]))
            process, log = start(binary, env, links, log_path)
            if not wait_first_frame(process, log_path, 20):
                hangs += 1
            with open(log_path, errors="replace") as f:
                if "Error loading state" in f.read():
                    unreadable += 1
            newest = None
            deadline = time.monotonic() + rng.uniform(0, window)
            while time.monotonic() < deadline:
                names_now = names(read_state(prefs))
                for n in range(serial, serial - 3, -1):
                    if f"Soak {n}" in names_now:
                        newest = f"Soak {n}"
                        break
                time.sleep(0.005)
            process.send_signal(signal.SIGKILL)
            process.wait()
            log.close()
            kills += 1

            after = read_state(prefs)
            if after == "unreadable":
                unreadable += 1
            elif after is not None:
                survivors = names(after)
                if newest and newest not in survivors:
                    lost += 1
                # The list that was current before this start is at worst
                # the third entry of the history now.
                elif isinstance(before, dict) and before["current"]["name"] not in survivors:
                    lost += 1
            if kills % 10 == 0:
                print(f"{kills} kills, {unreadable} unreadable, {lost} lost, {hangs} hangs,"
                      f" {time.monotonic() - started:.0f} s", flush=True)

        # A last start that ends normally: no lock may stay behind.
        process, log = start(binary, env, [], log_path)
        if not wait_first_frame(process, log_path, 20):
            hangs += 1
        time.sleep(0.5)
        process.send_signal(signal.SIGTERM)
        process.wait()
        log.close()
        if os.path.exists(prefs + ".lock"):
            stale += 1
        with open(log_path, errors="replace") as f:
            if "Error loading state" in f.read():
                unreadable += 1
    except KeyboardInterrupt:
        print("stopped early")
        if process.poll() is None:
            process.kill()
            process.wait()
    finally:
        shutil.rmtree(config, ignore_errors=True)

    print(f"kills: {kills}")
    print(f"unreadable stores: {unreadable}")
    print(f"lost lists: {lost}")
    print(f"start hangs: {hangs}")
    print(f"stale locks: {stale}")
    print(f"time: {time.monotonic() - started:.0f} s")
    return 0 if unreadable == lost == hangs == stale == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
