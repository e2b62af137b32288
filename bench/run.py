#!/usr/bin/env python3
"""Measures the program side by side with a bare Qt Quick Material window.

    bench/run.py [--build build] [--runs 5] [--seconds 60]
                 [--renderers default,software,opengl] [--quick]

For each renderer (the program through RUDOZU_RENDERER, the floor through
QT_QUICK_BACKEND; "default" sets neither, so that each starts as it would
here: the program choosing its renderer, the floor on Qt's default) and each
run it measures, with the program and with the
floor (build/bench/rudozu-bench-floor, built here: a 1280 x 720 Material
window whose text a 1 s Timer updates):

  - start to the first frame, and to settled (the last frame before a second
    without any), as the processes report their frames on stderr;
  - RSS and PSS once settled;
  - idle: CPU time and context switches (all threads) over the window, the
    program holding 25 rows, the floor with its timer stopped;
  - counting: the same with one row running, the floor with its timer on;
  - the program only: how late a chain of 3 x 2 s rows without steps ends
    after the press, from the window title as the X server reports its
    changes (xprop -spy, no polling), and how often the title was written
    per shown second.

It also starts the floor with --shell, a tool bar and an empty list view
added, for its start-up and memory only: what any list screen in this style
costs before the first row. Its ratio is to the bare floor.

CPU and switches are given per 60 s, scaled from the window. Each figure is
the median (min-max) of the runs; the ratio is the program's median over the
floor's. Everything runs on a virtual display of its own (xvfb-run) with a
private session bus. --quick is one run with 10 s windows, to check the
bench itself.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from virtualsession import SESSION_BUS

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def context_switches(pid):
    """Voluntary and involuntary switches of each live thread, by thread id."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                counts[task] = sum(int(line.split()[1]) for line in f if line.startswith(
                    ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            pass
    return counts


def switches_between(before, after):
    """The switches of the threads alive at the end since the first count (since
    their start for new ones). A thread that ended meanwhile takes its count
    with it: a plain sum of the two counts would go down, even below zero."""
    return sum(count - before.get(task, 0) for task, count in after.items())


def memory_mib(pid):
    rss = pss = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                pss = int(line.split()[1])
    return rss / 1024, pss / 1024


class Process:
    """A started program whose frames are stamped as they are reported."""

    def __init__(self, argv, env):
        self.started = time.monotonic()
        self.frames = []
        self.proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            if re.search(r"\bframe after \d+ ms", line):
                self.frames.append(time.monotonic())

    @property
    def pid(self):
        return self.proc.pid

    def wait_settled(self, quiet=1.0, timeout=20.0):
        """Seconds from the start to the first frame and to the last frame
        before `quiet` seconds without one."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.frames and time.monotonic() - self.frames[-1] >= quiet:
                return self.frames[0] - self.started, self.frames[-1] - self.started
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.proc.args[0]} ended with {self.proc.returncode}")
            time.sleep(0.05)
        raise RuntimeError(f"{self.proc.args[0]} did not settle")

    def wait_first_frame(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while not self.frames:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError(f"{self.proc.args[0]} showed no frame")
            time.sleep(0.05)
        time.sleep(2)

    def window(self):
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(self.pid)], capture_output=True, text=True, timeout=10)
        return out.stdout.split()[0]

    def press_space(self):
        window = self.window()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=10,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "space"], timeout=10)

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def over(pid, seconds):
    """CPU seconds and context switches per 60 s, over `seconds`."""
    cpu0, switches0 = cpu_seconds(pid), context_switches(pid)
    time.sleep(seconds)
    cpu1, switches1 = cpu_seconds(pid), context_switches(pid)
    scale = 60.0 / seconds
    return (cpu1 - cpu0) * scale, switches_between(switches0, switches1) * scale


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.results = {}  # (renderer, program, metric) -> [values]

    def add(self, renderer, program, metric, value):
        self.results.setdefault((renderer, program, metric), []).append(value)

    def environment(self, renderer, program, config):
        env = dict(os.environ)
        env.update(XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
                   QT_LOGGING_RULES="rudozu.engine.debug=true;rudozu.engine.frames.debug=true")
        env.pop("QT_QUICK_BACKEND", None)
        env.pop("RUDOZU_RENDERER", None)
        if renderer == "default":
            # Each as it starts on this machine: the program picks its
            # renderer itself, the floor takes Qt's default.
            return env
        if program == "rudozu":
            env["RUDOZU_RENDERER"] = renderer
        elif renderer == "software":
            env["QT_QUICK_BACKEND"] = "software"
        return env

    def start(self, renderer, program, config, idle=False):
        if program == "rudozu":
            argv = [os.path.join(self.build, "rudozu")]
        else:
            argv = [os.path.join(self.build, "bench", "rudozu-bench-floor")]
            argv += (["--idle"] if idle else []) + (["--shell"] if program == "shell" else [])
        return Process(argv, self.environment(renderer, program, config))

    def seeded(self, rows, seconds=None, step=True):
        config = tempfile.mkdtemp(prefix="rudozu-bench-")
        argv = [sys.executable, os.path.join(HERE, "seed_state.py"), config, str(rows)]
        if seconds is not None:
            argv += [str(seconds), "1" if step else "0"]
        subprocess.run(argv, check=True)
        return config

    def run_program(self, renderer, program):
        window = self.args.seconds
        # Start-up, memory and idle with 25 rows.
        config = self.seeded(25)
        p = self.start(renderer, program, config, idle=True)
        try:
            first, settled = p.wait_settled()
            self.add(renderer, program, "start to first frame (s)", first)
            self.add(renderer, program, "start to settled (s)", settled)
            rss, pss = memory_mib(p.pid)
            self.add(renderer, program, "RSS after start (MiB)", rss)
            self.add(renderer, program, "PSS after start (MiB)", pss)
            if program == "shell":
                return
            time.sleep(1)
            cpu, switches = over(p.pid, window)
            self.add(renderer, program, "idle CPU (s/60 s)", cpu)
            self.add(renderer, program, "idle switches (/60 s)", switches)
        finally:
            p.stop()
            shutil.rmtree(config, ignore_errors=True)

        # Counting: one row of an hour runs; the floor counts on its own.
        config = self.seeded(1, 3600)
        p = self.start(renderer, program, config)
        try:
            p.wait_first_frame()
            if program == "rudozu":
                p.press_space()
            time.sleep(1.5)
            cpu, switches = over(p.pid, window)
            self.add(renderer, program, "counting CPU (s/60 s)", cpu)
            self.add(renderer, program, "counting switches (/60 s)", switches)
        finally:
            p.stop()
            shutil.rmtree(config, ignore_errors=True)

        if program == "rudozu":
            self.chain(renderer)

    def chain(self, renderer):
        config = self.seeded(3, 2, step=False)
        p = self.start(renderer, "rudozu", config)
        spy = None
        try:
            p.wait_settled()
            window = p.window()
            changes = []
            spy = subprocess.Popen(["xprop", "-spy", "-id", window, "_NET_WM_NAME"],
                                   stdout=subprocess.PIPE, text=True)

            def watch():
                for line in spy.stdout:
                    changes.append((time.monotonic(), line.strip()))

            threading.Thread(target=watch, daemon=True).start()
            time.sleep(0.5)  # its first line is the title as it stands
            p.press_space()
            time.sleep(8)
            counting = [i for i, (_, title) in enumerate(changes) if re.search(r'"\d\d:\d\d ', title)]
            if not counting:
                raise RuntimeError("the title never showed a running row")
            begin = counting[0]
            end = next((i for i in range(begin, len(changes)) if i > counting[-1]), None)
            if end is None:
                raise RuntimeError("the chain did not end")
            lateness = changes[end][0] - changes[begin][0] - 6.0
            self.add(renderer, "rudozu", "chain 3 x 2 s lateness (ms)", lateness * 1000)
            self.add(renderer, "rudozu", "title writes per shown second", len(counting) / 6.0)
        finally:
            if spy:
                spy.terminate()
                spy.wait()
            p.stop()
            shutil.rmtree(config, ignore_errors=True)

    def run(self):
        for renderer in self.args.renderers.split(","):
            for run in range(self.args.runs):
                for program in ("rudozu", "floor", "shell"):
                    print(f"[{renderer}] run {run + 1}/{self.args.runs}: {program}", file=sys.stderr)
                    self.run_program(renderer, program)
        self.report()

    def report(self):
        def cell(values):
            if not values:
                return "-"
            median = statistics.median(values)
            return f"{median:.3f} ({min(values):.3f}-{max(values):.3f})" if len(values) > 1 \
                else f"{median:.3f}"

        metrics = []
        for (_, _, metric) in self.results:
            if metric not in metrics:
                metrics.append(metric)
        print(f"\n{self.args.runs} run(s), {self.args.seconds} s windows; median (min-max)\n")
        for renderer in self.args.renderers.split(","):
            header = f"{'[' + renderer + ']':34} {'rudozu':>26} {'floor':>26} {'ratio':>7}"
            print(header)
            print("-" * len(header))
            for metric in metrics:
                ours = self.results.get((renderer, "rudozu", metric), [])
                floor = self.results.get((renderer, "floor", metric), [])
                ratio = "-"
                if ours and floor and statistics.median(floor) > 0:
                    ratio = f"{statistics.median(ours) / statistics.median(floor):.2f}"
                print(f"{metric:34} {cell(ours):>26} {cell(floor):>26} {ratio:>7}")
            print("\nthe floor with a tool bar and an empty list (--shell), ratio to the floor")
            for metric in metrics:
                shell = self.results.get((renderer, "shell", metric), [])
                floor = self.results.get((renderer, "floor", metric), [])
                if shell and floor and statistics.median(floor) > 0:
                    ratio = f"{statistics.median(shell) / statistics.median(floor):.2f}"
                    print(f"{metric:34} {cell(shell):>26} {'':>26} {ratio:>7}")
            print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--renderers", default="software,opengl")
    parser.add_argument("--quick", action="store_true", help="one run, 10 s windows")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.quick:
        args.runs, args.seconds = 1, 10
    if not args.inner:
        subprocess.run(["cmake", "--build", args.build, "--target", "rudozu",
                        "rudozu-bench-floor"], check=True, stdout=subprocess.DEVNULL)
        runtime = tempfile.mkdtemp(prefix="rudozu-bench-runtime-")
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        argv = ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24 +extension GLX -noreset",
                "dbus-run-session", "--config-file=" + SESSION_BUS, "--", sys.executable, os.path.abspath(__file__), "--inner",
                "--build", args.build, "--runs", str(args.runs), "--seconds", str(args.seconds),
                "--renderers", args.renderers]
        try:
            sys.exit(subprocess.run(argv, env=env).returncode)
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
    Bench(args).run()


if __name__ == "__main__":
    main()
