#!/usr/bin/env python3
"""The Windows program folder under Wine, as a user meets it.

Run by scripts/test-windows.sh (ctest -L windows) inside its virtual display
and its fresh Wine prefix: the program starts from the folder the build made
(or from its zip, unpacked), shows its window, counts, imports a link from
its command line, speaks Japanese, scales with the DPI, ends with 0 on a
window manager's close with its change on disk, keeps a second copy out and
refuses a folder without its application library in one line.

    e2e.py PROGRAM_FOLDER ZIP SHOTS_FOLDER WINTOOL [unittest arguments]
"""
import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
from storedstate import read_state, share_link, share_text  # noqa: E402

FOLDER = ZIP = SHOTS = WINTOOL = None
LIGHT_SURFACE = (0xFA, 0xF8, 0xFF)
DARK_SURFACE = (0x12, 0x13, 0x18)


def decode_link(link):
    """The list a share link carries."""
    query = urllib.parse.urlparse(link).query
    text = urllib.parse.parse_qs(query)["data"][0]
    return json.loads(gzip.decompress(base64.b64decode(text, validate=True)))


def count_sounds(wav):
    """How many separate sounds a recording holds: runs of 20 ms windows whose
    loudness stands well above silence, apart by at least 0.2 s."""
    import array
    import wave
    with wave.open(wav) as recording:
        rate, channels = recording.getframerate(), recording.getnchannels()
        samples = array.array("h", recording.readframes(recording.getnframes()))
    window = rate * channels // 50
    loud = [max(abs(v) for v in samples[i:i + window]) > 3000
            for i in range(0, len(samples) - window, window)]
    sounds, quiet = 0, 10
    for is_loud in loud:
        if is_loud:
            if quiet >= 10:
                sounds += 1
            quiet = 0
        else:
            quiet += 1
    return sounds


def wine(*args, **kwargs):
    return subprocess.run(["wine", *args], capture_output=True, text=True, **kwargs)


def unix_path(windows_path):
    return subprocess.run(["winepath", "-u", windows_path], capture_output=True,
                          text=True, check=True).stdout.strip()


def windows_folder(name):
    """A known folder of the prefix's user (APPDATA, TEMP), as a Unix path."""
    return unix_path(wine("cmd", "/c", "echo", f"%{name}%").stdout.strip())


def set_dpi(dpi):
    wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
         "/d", str(dpi), "/f", check=True)


def set_dark(dark):
    wine("reg", "add", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize",
         "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d", "0" if dark else "1", "/f",
         check=True)


def pixels(png):
    """Width, height and the RGB bytes of a picture (ImageMagick)."""
    size = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True,
                          text=True, check=True).stdout.split()
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return int(size[0]), int(size[1]), raw


def pixel(picture, x, y):
    width, _, raw = picture
    i = (y * width + x) * 3
    return tuple(raw[i:i + 3])


def near(colour, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Program:
    """One run of rudozu.exe from `folder`."""

    def __init__(self, folder, args=(), env=None):
        self.log = tempfile.NamedTemporaryFile("w+", suffix=".log", delete=False)
        environment = dict(os.environ)
        environment.update(env or {})
        self.started = time.monotonic()
        self.process = subprocess.Popen(["wine", os.path.join(folder, "rudozu.exe"), *args],
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        env=environment)
        self.window = None

    def find_window(self, timeout=40):
        """The X window of the program's top-level window, once it shows."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return None
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                    "rudozu.exe"], capture_output=True, text=True).stdout.split()
            for window in found:
                width, height = self.size(window)
                if width > 200 and height > 200:
                    self.window = window
                    return window
            time.sleep(0.2)
        return None

    @staticmethod
    def size(window):
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        try:
            return int(values.get("Width", 0)), int(values.get("Height", 0))
        except ValueError:
            return 0, 0

    def title(self):
        out = subprocess.run(["xprop", "-id", self.window, "_NET_WM_NAME"], capture_output=True,
                             text=True).stdout
        return out.partition("=")[2].strip().strip('"')

    def wait_for_title(self, predicate, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            title = self.title()
            if predicate(title):
                return title
            time.sleep(0.05)
        return None

    def keys(self, *keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)
        for key in keys:
            subprocess.run(["xdotool", "key", key], check=True)

    def shot(self, name):
        path = os.path.join(SHOTS, name)
        subprocess.run(["import", "-window", self.window, path], check=True)
        return path

    def close_like_a_window_manager(self):
        subprocess.run([sys.executable, os.path.join(HERE, "..", "support", "wmclose.py"),
                        self.window], check=True)

    def close_with_wm_close(self):
        # Without /f, taskkill posts WM_CLOSE to the process's top-level windows.
        wine("taskkill", "/im", "rudozu.exe")

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            wine("taskkill", "/f", "/im", "rudozu.exe")
            return None

    def output(self):
        self.log.flush()
        with open(self.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()


class WindowsProgram(unittest.TestCase):
    def setUp(self):
        self.preferences = os.path.join(windows_folder("APPDATA"), "Rudozu", "preferences.ini")
        shutil.rmtree(os.path.dirname(self.preferences), ignore_errors=True)
        set_dpi(96)
        set_dark(False)
        self.programs = []

    def tearDown(self):
        # Ended, so that the next case finds the single-instance mutex free;
        # the wine command ends with its program.
        if any(program.process.poll() is None for program in self.programs):
            wine("taskkill", "/f", "/im", "rudozu.exe")
        for program in self.programs:
            try:
                program.process.wait(30)
            except subprocess.TimeoutExpired:
                program.process.kill()

    def seed(self, timers, name="Rudozu"):
        os.makedirs(os.path.dirname(self.preferences), exist_ok=True)
        document = {"current": {"name": name, "timers": timers}, "history": []}
        with open(self.preferences, "w", encoding="utf-8") as f:
            f.write(f"[General]\nrudozu_state={share_text(document)}\nhas_shown_tutorial=true\n")

    def start(self, *args, folder=None, env=None):
        program = Program(folder or FOLDER, args, env)
        self.programs.append(program)
        self.assertTrue(program.find_window(), "no window; the program said:\n" + program.output())
        return program

    def stored(self):
        return read_state(self.preferences)

    # The first start: the main screen with its default row in the theme's
    # surface; the title is the application's name.
    def test_main_screen(self):
        os.makedirs(os.path.dirname(self.preferences))
        with open(self.preferences, "w") as f:
            f.write("[General]\nhas_shown_tutorial=true\n")
        program = self.start()
        self.assertEqual(program.wait_for_title(lambda t: t == "Vuzozaz"), "Vuzozaz")
        time.sleep(1)
        picture = pixels(program.shot("main-light-en.png"))
        width, height, _ = picture
        # Below the one row, the page is the surface; the app bar's title and
        # the row's name and time draw darker text over it.
        self.assertTrue(near(pixel(picture, width * 3 // 4, height * 4 // 5), LIGHT_SURFACE),
                        pixel(picture, width * 3 // 4, height * 4 // 5))
        dark = sum(1 for y in range(height // 3) for x in range(width // 4, width, 3)
                   if sum(pixel(picture, x, y)) < 200)
        self.assertGreater(dark, 200, "no text in the app bar and the row")
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        self.assertEqual([t["name"] for t in self.stored()["current"]["timers"]], ["Timer 1"])

    # Space starts the chain; a 2 s row hands over to the next at its
    # deadline, as the title shows; a step waits.
    def test_chain_runs_on_time(self):
        self.seed([{"duration": 2, "step": False, "name": "Tea"},
                   {"duration": 60, "step": True, "name": "Read"}])
        program = self.start()
        program.wait_for_title(lambda t: t == "Vuzozaz")
        program.keys("space")
        pressed = time.monotonic()
        self.assertTrue(program.wait_for_title(lambda t: "Tea" in t))
        self.assertTrue(program.wait_for_title(lambda t: "Read" in t, timeout=10))
        handed_over = time.monotonic() - pressed
        self.assertGreaterEqual(handed_over, 1.8)
        self.assertLess(handed_over, 3.0)
        program.shot("running-light-en.png")
        program.close_with_wm_close()
        self.assertEqual(program.wait(), 0)

    # A share link on the command line is imported; the window manager's
    # close ends the program with 0 and the list on disk.
    def test_link_on_the_command_line(self):
        self.seed([{"duration": 60, "step": True, "name": "Old"}])
        link = share_link("Imported", [{"duration": 125, "step": False, "name": "Porridge"},
                                       {"duration": 5, "step": True, "name": "Toast"}])
        program = self.start(link)
        time.sleep(3)
        program.shot("imported-light-en.png")
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        stored = self.stored()
        self.assertEqual(stored["current"]["name"], "Imported")
        self.assertEqual([t["name"] for t in stored["current"]["timers"]], ["Porridge", "Toast"])
        self.assertEqual(stored["history"][0]["name"], "Rudozu")

    # A link that does not parse is logged, and the program runs on.
    def test_broken_link_on_the_command_line(self):
        self.seed([{"duration": 60, "step": True, "name": "Kept"}])
        program = self.start("https://rudozu.example/rudozu?data=%ZZ")
        time.sleep(2)
        program.shot("broken-link-light-en.png")
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        self.assertIn("[Rudozu] Deep link error", program.output())
        self.assertEqual(self.stored()["current"]["timers"][0]["name"], "Kept")

    # With a Japanese locale the program speaks Japanese, in a Japanese font.
    def test_japanese(self):
        self.seed([{"duration": 90, "step": True, "name": "お茶"}])
        program = self.start(env={"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"})
        self.assertEqual(program.wait_for_title(lambda t: t == "Rudozu"), "Rudozu")
        program.shot("main-light-ja.png")
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)

    # The window follows the monitor's DPI: 1.5 times as large at 144.
    def test_dpi_144(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        program = self.start()
        normal = Program.size(program.window)
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        set_dpi(144)
        program = self.start()
        scaled = Program.size(program.window)
        time.sleep(1)
        program.shot("main-light-en-144dpi.png")
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        self.assertAlmostEqual(scaled[0] / normal[0], 1.5, delta=0.02)
        self.assertAlmostEqual(scaled[1] / normal[1], 1.5, delta=0.02)

    # Windows' dark setting: the page in the dark theme's surface.
    def test_dark(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        set_dark(True)
        program = self.start()
        time.sleep(1.5)
        picture = pixels(program.shot("main-dark-en.png"))
        width, height, _ = picture
        self.assertTrue(near(pixel(picture, width * 3 // 4, height * 4 // 5), DARK_SURFACE),
                        pixel(picture, width * 3 // 4, height * 4 // 5))
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)

    # A change made just before the close is on disk (Ctrl+N adds a row),
    # for both ways of closing.
    def test_close_keeps_the_last_change(self):
        for close in ("close_like_a_window_manager", "close_with_wm_close"):
            with self.subTest(close):
                self.seed([{"duration": 90, "step": True, "name": "Tea"}])
                program = self.start()
                program.wait_for_title(lambda t: t == "Vuzozaz")
                program.keys("ctrl+n")
                time.sleep(0.5)
                getattr(program, close)()
                self.assertEqual(program.wait(), 0)
                self.assertEqual(len(self.stored()["current"]["timers"]), 2)

    # The export dialog's QR code holds the list's share link; "Save to File"
    # opens Windows' own save dialog, which adds the extension and saves the
    # share text where the user typed.
    def test_export(self):
        timers = [{"duration": 300, "step": False, "name": "Tea"},
                  {"duration": 90, "step": True, "name": "Stretch"}]
        self.seed(timers, name="Morning")
        program = self.start()
        program.wait_for_title(lambda t: t == "Vuzozaz")
        program.keys("ctrl+e")
        time.sleep(2)
        shot = program.shot("export-light-en.png")
        link = subprocess.run(["zbarimg", "--nodbus", "--raw", "-q", shot], capture_output=True,
                              text=True).stdout.strip()
        self.assertTrue(link.startswith("https://rudozu.example/rudozu?data="), link)
        self.assertEqual(decode_link(link), {"listName": "Morning", "timers": timers})

        temp = wine("cmd", "/c", "echo", "%TEMP%").stdout.strip()
        target = os.path.join(windows_folder("TEMP"), "exported.txt")
        if os.path.exists(target):
            os.remove(target)
        program.keys("Tab", "Tab", "space")
        time.sleep(3)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "save-dialog.png")])
        dialog = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Save to File$"],
                                capture_output=True, text=True).stdout.split()
        self.assertTrue(dialog, "no save dialog")
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog[0]], check=True)
        # The name it offers, replaced by a whole path.
        subprocess.run(["xdotool", "key", "End", "shift+Home"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", temp + "\\exported"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        deadline = time.monotonic() + 10
        while not os.path.exists(target) and time.monotonic() < deadline:
            time.sleep(0.2)
        with open(target, encoding="ascii") as f:
            text = f.read()
        self.assertEqual(decode_link("https://x/rudozu?data=" + urllib.parse.quote(text, safe="")),
                         {"listName": "Morning", "timers": timers})
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)

    # A second start ends at once with 0; the first runs on.
    def test_second_start(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        first = self.start()
        second = Program(FOLDER)
        self.programs.append(second)
        self.assertEqual(second.wait(timeout=15), 0)
        self.assertIsNone(second.find_window(timeout=1))
        self.assertIsNone(first.process.poll())
        first.close_like_a_window_manager()
        self.assertEqual(first.wait(), 0)

    # A second start with a link hands it to the running program, which
    # imports it, and ends with 0; the running one goes on.
    def test_second_start_hands_over_a_link(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        first = self.start()
        first.wait_for_title(lambda t: t == "Vuzozaz")
        link = share_link("Handed over", [{"duration": 30, "step": True, "name": "Porridge"}])
        second = Program(FOLDER, [link])
        self.programs.append(second)
        self.assertEqual(second.wait(timeout=20), 0, second.output())
        time.sleep(2)
        first.shot("handed-over-light-en.png")
        self.assertIsNone(first.process.poll())
        first.close_like_a_window_manager()
        self.assertEqual(first.wait(), 0)
        stored = self.stored()
        self.assertEqual(stored["current"]["name"], "Handed over")
        self.assertEqual(stored["history"][0]["name"], "Rudozu")

    # The same message from another program is ignored and logged.
    def test_hand_over_from_another_program_is_ignored(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        program = self.start()
        program.wait_for_title(lambda t: t == "Vuzozaz")
        link = share_link("Intruder", [{"duration": 30, "step": True, "name": "Sneaky"}])
        sent = subprocess.run(["wine", WINTOOL, "send-links", link], capture_output=True,
                              text=True, timeout=60)
        self.assertIn("taken 0", sent.stdout, sent.stderr)
        time.sleep(1)
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        self.assertIn("ignored a hand-over that another program sent", program.output())
        self.assertEqual(self.stored()["current"]["name"], "Rudozu")

    # Windows' light or dark is followed while the program runs, as Windows
    # announces the change.
    def test_appearance_follows_the_setting(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        program = self.start()
        program.wait_for_title(lambda t: t == "Vuzozaz")
        time.sleep(1)
        for dark, surface in ((True, DARK_SURFACE), (False, LIGHT_SURFACE)):
            set_dark(dark)
            subprocess.run(["wine", WINTOOL, "broadcast-theme"], check=True, timeout=60)
            time.sleep(1.5)
            picture = pixels(program.shot(f"followed-{'dark' if dark else 'light'}.png"))
            width, height, _ = picture
            at = pixel(picture, width * 3 // 4, height * 4 // 5)
            self.assertTrue(near(at, surface), (dark, at))
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)

    # With the window in the background, each completion of a chain of three
    # rows gives its notification and its alert, which a PulseAudio null
    # sink records through Wine's audio driver.
    def test_background_chain_notifies_and_sounds(self):
        self.seed([{"duration": 3, "step": False, "name": "One"},
                   {"duration": 3, "step": False, "name": "Two"},
                   {"duration": 3, "step": False, "name": "Three"}])
        with tempfile.TemporaryDirectory() as runtime:
            audio = {"XDG_RUNTIME_DIR": runtime, "PULSE_SERVER": f"unix:{runtime}/pulse/native",
                     "PULSE_SINK": "test_null"}
            environment = dict(os.environ, **audio)
            subprocess.run(["pulseaudio", "-n", "--daemonize=yes", "--exit-idle-time=-1",
                            "--use-pid-file=no", "-L",
                            "module-native-protocol-unix auth-anonymous=1",
                            "-L", "module-null-sink sink_name=test_null"],
                           env=environment, check=True, timeout=30)
            recording = os.path.join(runtime, "alerts.wav")
            recorder = None
            try:
                program = self.start(env=dict(audio, RUDOZU_LOGGING_RULES="rudozu.notifications.debug=true"))
                program.wait_for_title(lambda t: t == "Vuzozaz")
                recorder = subprocess.Popen(["parecord", "-d", "test_null.monitor",
                                             "--file-format=wav", recording], env=environment)
                program.keys("space")
                # Another window takes the focus: the program is in the background.
                other = subprocess.Popen(["xmessage", "-geometry", "+1600+1200", "elsewhere"])
                time.sleep(1)
                found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                        "Xmessage"], capture_output=True, text=True,
                                       timeout=20).stdout.split()
                subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
                self.assertTrue(program.wait_for_title(lambda t: t == "Vuzozaz", timeout=20))
                time.sleep(2.5)
                recorder.terminate()
                recorder.wait(10)
                other.terminate()
                other.wait(10)
                program.close_like_a_window_manager()
                self.assertEqual(program.wait(), 0)
            finally:
                if recorder and recorder.poll() is None:
                    recorder.kill()
                subprocess.run(["pactl", "exit"], env=environment)
            shown = [line for line in program.output().splitlines()
                     if "rudozu.notifications:" in line and "Timer Complete" in line]
            self.assertEqual(len(shown), 3, program.output())
            for name, line in zip(("One", "Two", "Three"), shown):
                self.assertIn(name, line)
            self.assertEqual(count_sounds(recording), 3)

    # Without data/app.so, or with one that is no library: exit 1 and one
    # line on standard error, no window and no message box.
    def test_missing_application_library(self):
        for case in ("missing", "broken"):
            with self.subTest(case), tempfile.TemporaryDirectory() as copy:
                shutil.copytree(FOLDER, copy, dirs_exist_ok=True)
                library = os.path.join(copy, "data", "app.so")
                os.remove(library)
                if case == "broken":
                    with open(library, "wb") as f:
                        f.write(b"MZ" + bytes(4094))
                result = subprocess.run(["wine", os.path.join(copy, "rudozu.exe")],
                                        capture_output=True, text=True, timeout=60)
                lines = [line for line in result.stderr.splitlines() if line.strip()]
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("rudozu: cannot load the application library"),
                                lines[0])

    # The zip, unpacked into an empty folder of the prefix, runs as the build
    # folder does, with its preferences under the prefix's %APPDATA%.
    def test_zip_unpacked(self):
        target = os.path.join(windows_folder("TEMP"), "Rudozu unpacked")
        shutil.rmtree(target, ignore_errors=True)
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(target)
        link = share_link("From zip", [{"duration": 2, "step": True, "name": "One"}])
        program = self.start(link, folder=target)
        self.assertTrue(program.wait_for_title(lambda t: t == "Vuzozaz"))
        program.keys("space")
        self.assertTrue(program.wait_for_title(lambda t: t.startswith("00:0") and "One" in t))
        program.close_like_a_window_manager()
        self.assertEqual(program.wait(), 0)
        self.assertEqual(self.stored()["current"]["name"], "From zip")
        shutil.rmtree(target, ignore_errors=True)


if __name__ == "__main__":
    FOLDER, ZIP, SHOTS, WINTOOL = sys.argv[1:5]
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
