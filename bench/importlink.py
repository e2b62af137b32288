#!/usr/bin/env python3
"""A very large share link sent to the running program: how long the window
stops answering, and how soon a close during the import is served.

    bench/importlink.py [--build build] [--rows 10000] [--runs 1]
                        [--moments 0.2,0.5,1,2,4]

The program starts on a saved list "Before" of 5 rows. A second start then
hands it a share link of ROWS rows named "Big", the way a link opened from
outside arrives (the program's single-instance hand-over). Measured:

  - import: from the second start to the big list on disk, with no close;
  - the longest stall of the window's event handling meanwhile: a thread
    sends the window _NET_WM_PING without pause, as a window manager does to
    find windows that hang, and times each answer (the answer is sent by the
    thread that runs the window; nothing in the program is changed for this);
  - for each moment (seconds after the second start): a window-manager close
    sent then, the time until the process has ended, and what the saved file
    holds: the list "Before" or the whole list "Big", never a part of it.

Everything runs on a virtual display of its own (xvfb-run) with openbox and a
private session bus. Python's standard library, xdotool and libX11 only.
"""
import argparse
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from storedstate import preferences_path, read_state, share_link, write_state
from virtualsession import rerun_inside

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))


def timers(count, prefix):
    return [{"duration": 60 + i % 600, "step": i % 7 == 0, "name": f"{prefix} {i + 1}"}
            for i in range(count)]


def seed(config):
    write_state(config, {"current": {"name": "Before", "timers": timers(5, "Before")},
                         "history": []})


def stored_state(config):
    """(current name, row count) of the saved file; ("unreadable", -1) when it does not decode."""
    document = read_state(preferences_path(config))
    if document is None:
        return None
    try:
        return (document["current"]["name"], len(document["current"]["timers"]))
    except Exception:
        return ("unreadable", -1)


class Pinger:
    """_NET_WM_PING sent to `window` again as soon as the last one is answered;
    records how long each answer took."""

    def __init__(self, window):
        from x11message import atom, client_message, open_display, x11
        self.x11 = x11
        self.window = window
        self.display = open_display()
        self.root = x11.XDefaultRootWindow(self.display)
        self.protocols = atom(self.display, b"WM_PROTOCOLS")
        self.ping = atom(self.display, b"_NET_WM_PING")
        self.make = lambda stamp: client_message(
            self.display, window, b"WM_PROTOCOLS", [self.ping, stamp, window])
        # The answer goes to the root window, to the clients that listen to its
        # structure.
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSelectInput(self.display, self.root, (1 << 17) | (1 << 19))  # Structure and SubstructureNotifyMask
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.answers = []  # (sent at, seconds to the answer)
        self.stopped = False
        self.stopped_at = None
        self.pending = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        import select
        from x11message import Event, CLIENT_MESSAGE
        fd = self.x11.XConnectionNumber(self.display)
        stamp = 1
        while not self.stopped:
            event = self.make(stamp)
            sent = time.monotonic()
            self.x11.XSendEvent(self.display, self.window, 0, 0, ctypes.byref(event))
            self.x11.XFlush(self.display)
            self.pending = sent
            answered = False
            while not answered and not self.stopped:
                while self.x11.XPending(self.display):
                    got = Event()
                    self.x11.XNextEvent(self.display, ctypes.byref(got))
                    if (got.client.type == CLIENT_MESSAGE
                            and got.client.message_type == self.protocols
                            and got.client.data[0] == self.ping and got.client.data[1] == stamp):
                        answered = True
                        self.pending = None
                        self.answers.append((sent, time.monotonic() - sent))
                if not answered:
                    select.select([fd], [], [], 0.05)
            stamp += 1
            time.sleep(0.01)

    def longest(self, since=0.0):
        waits = [wait for sent, wait in self.answers if sent >= since]
        # A ping still unanswered counts as far as it has waited.
        pending = self.pending
        if pending is not None and pending >= since:
            waits.append((self.stopped_at or time.monotonic()) - pending)
        return max(waits, default=0.0)

    def stop(self):
        if self.stopped_at is None:
            self.stopped_at = time.monotonic()
        self.stopped = True
        self.thread.join(1)


class Run:
    def __init__(self, args, big_link):
        self.args = args
        self.binary = os.path.abspath(os.path.join(args.build, "rudozu"))
        self.big_link = big_link
        self.config = tempfile.mkdtemp(prefix="rudozu-import-")
        seed(self.config)
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config, QT_QPA_PLATFORM="xcb",
                        QT_LOGGING_RULES="rudozu.engine.debug=true")
        self.log_path = os.path.join(self.config, "run.log")
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([self.binary], env=self.env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.window = self._wait_window()
        self.pinger = Pinger(self.window)
        time.sleep(1.0)

    def _wait_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            with open(self.log_path, errors="replace") as f:
                if "first frame" in f.read():
                    break
            if self.proc.poll() is not None:
                raise RuntimeError(f"the program ended with {self.proc.returncode}")
            time.sleep(0.05)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(self.proc.pid)], capture_output=True, text=True, timeout=20)
        return int(out.stdout.split()[0])

    def send_big(self):
        """Starts the second copy with the link; returns the moment it started."""
        started = time.monotonic()
        self.second = subprocess.Popen([self.binary, self.big_link], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return started

    def close(self):
        subprocess.run([sys.executable, os.path.join(ROOT, "tests", "support", "wmclose.py"),
                        str(self.window)], env=self.env, check=True)

    def end(self):
        self.pinger.stop()
        for p in (self.proc, getattr(self, "second", None)):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        self.log.close()
        shutil.rmtree(self.config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--moments", default="0.2,0.5,1,2,4")
    args = parser.parse_args()

    rerun_inside()

    openbox = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    link = share_link("Big", timers(args.rows, "Big"))
    print(f"{args.rows} rows: a link of {len(link)} characters", flush=True)
    failures = 0
    try:
        for number in range(args.runs):
            # The whole import, without a close.
            run = Run(args, link)
            try:
                started = run.send_big()
                deadline = started + 120
                while stored_state(run.config) != ("Big", args.rows):
                    if time.monotonic() > deadline:
                        raise RuntimeError("the big list never reached the disk")
                    time.sleep(0.01)
                imported = time.monotonic() - started
                time.sleep(0.5)
                stall = run.pinger.longest(since=started)
                pings = len([1 for sent, _ in run.pinger.answers if sent >= started])
                print(f"run {number + 1}: import on disk after {imported:.2f} s; "
                      f"longest stall {stall * 1000:.0f} ms ({pings} pings answered)", flush=True)
                run.close()
                t = time.monotonic()
                run.proc.wait(30)
                print(f"  close after the import: ended in {(time.monotonic() - t) * 1000:.0f} ms")
            finally:
                run.end()

            for moment in (float(m) for m in args.moments.split(",")):
                run = Run(args, link)
                try:
                    started = run.send_big()
                    time.sleep(max(0.0, started + moment - time.monotonic()))
                    run.pinger.stop()
                    closed = time.monotonic()
                    run.close()
                    try:
                        run.proc.wait(30)
                        took = time.monotonic() - closed
                    except subprocess.TimeoutExpired:
                        took = float("inf")
                    state = stored_state(run.config)
                    whole = state in (("Before", 5), ("Big", args.rows))
                    ok = whole and took < 1.0
                    failures += not ok
                    stall = run.pinger.longest(since=started)
                    print(f"  close at {moment:.1f} s: ended in {took * 1000:.0f} ms, "
                          f"saved {state}, longest stall before it {stall * 1000:.0f} ms"
                          f"{'' if ok else '  <-- FAIL'}", flush=True)
                finally:
                    run.end()
    finally:
        openbox.terminate()
        openbox.wait()
    print("all closes served within 1 s with a whole list saved" if not failures
          else f"{failures} close(s) too slow or with a partial list")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
