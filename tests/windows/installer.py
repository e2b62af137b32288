#!/usr/bin/env python3
"""The per-user installer under Wine, as a user meets it.

Run by scripts/test-windows.sh (ctest -L windows) inside its virtual display
and its fresh Wine prefix, with e2e.py's helpers: the installer, run
silently, puts the program folder under %LOCALAPPDATA%\\Programs\\Rudozu, a
Start-menu shortcut, the rudozu: scheme and an entry of "Apps & features";
the program starts through the shortcut and through a rudozu: link; a
running program is closed first, one that stays stops the installer; the
uninstaller named by "Apps & features" leaves only the preferences.

    installer.py SETUP PROGRAM_FOLDER VERSION AUMID RECORDER_DLL HOLDER_EXE SHOTS_FOLDER
                 [unittest arguments]
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import e2e
from e2e import Program, share_link, wine, windows_folder

SETUP = FOLDER = VERSION = AUMID = RECORDER = HOLDER = None
SCHEME_KEY = r"HKCU\Software\Classes\rudozu"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Rudozu"
# Windows' shell reads HKEY_CLASSES_ROOT as the user's own classes
# (HKCU\Software\Classes) over the machine's; Wine's reads only the machine's.
MACHINE_SCHEME_KEY = r"HKLM\Software\Classes\rudozu"
SHELL_LINK_SERVER = r"HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32"


def registry(key):
    """A key's values, {name: value} ("" for the default one, DWORDs as
    numbers), or None when there is no such key."""
    result = wine("reg", "query", key)
    if result.returncode != 0:
        return None
    values = {}
    header = False
    for line in result.stdout.splitlines():
        # The key's own name, then its values, then its subkeys' names.
        if line.startswith("HKEY_"):
            if header:
                break
            header = True
            continue
        found = re.match(r"^    (.*?)    (REG_\w+)    ?(.*)$", line)
        if found:
            name, kind, value = found.groups()
            name = "" if name == "(Default)" else name
            values[name] = int(value, 16) if kind == "REG_DWORD" else value
    return values


def prefix_processes(name):
    """The processes of the test's Wine prefix whose command line names
    `name` (Wine's processes carry their Windows command line)."""
    prefix = f"WINEPREFIX={os.environ.get('WINEPREFIX', '')}".encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().lower()
        except OSError:
            continue
        if prefix in environment and name.lower().encode() in command:
            found.append(int(pid))
    return found


def registry_mentions(word):
    """The lines of the user's and the machine's registry that name `word`,
    beside Wine's own records (Software\\Wine)."""
    found = []
    for root in ("HKCU", "HKLM"):
        with tempfile.TemporaryDirectory(dir=windows_folder("TEMP")) as folder:
            exported = os.path.join(folder, "exported.reg")
            wine("reg", "export", root, windows_path(exported), "/y", check=True)
            with open(exported, encoding="utf-16") as f:
                lines = f.read().splitlines()
        key = ""
        for line in lines:
            if line.startswith("["):
                key = line
            if word.lower() in line.lower() and "\\Software\\Wine" not in key:
                found.append(line if line == key else f"{key} {line}")
    return found


def windows_path(unix):
    return subprocess.run(["winepath", "-w", unix], capture_output=True, text=True,
                          check=True).stdout.strip()


def scheme_link(name, timers):
    """The link of the web site's "Open in Rudozu" for a list."""
    return share_link(name, timers).replace("https://rudozu.example/rudozu?", "rudozu://import?")


def window_pid(window):
    out = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], capture_output=True,
                         text=True).stdout
    return out.partition("=")[2].strip()


def executable_of(window):
    """The command line of the process that shows an X window (Wine's
    processes carry their Windows command line)."""
    with open(f"/proc/{window_pid(window)}/cmdline", "rb") as f:
        return [part.decode() for part in f.read().split(b"\0") if part.strip()]


def program_window(timeout=40):
    """The top-level window of a program that something else started."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "rudozu.exe"],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            width, height = Program.size(window)
            if width > 200 and height > 200:
                return window
        time.sleep(0.2)
    return None


class Started(Program):
    """A program that the shell starts (`wine start`) from a shortcut or a
    link, followed by its window and its process. `start /wait` waits for a
    link's program and gives its exit code; for a shortcut it does not wait."""

    def __init__(self, target):
        self.log = tempfile.NamedTemporaryFile("w+", suffix=".log", delete=False)
        self.started = time.monotonic()
        self.process = subprocess.Popen(["wine", "start", "/wait", target], stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = None

    def find_window(self, timeout=40):
        self.window = program_window(timeout)
        return self.window

    def ended(self, timeout=30):
        """Whether the program's process ended."""
        pid = window_pid(self.window)
        deadline = time.monotonic() + timeout
        while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
            time.sleep(0.1)
        return not os.path.exists(f"/proc/{pid}")


def setup_windows():
    """The installer's visible windows, largest first: its pages, then a
    question it asks."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Rudozu Setup"],
                           capture_output=True, text=True).stdout.split()
    return sorted(found, key=lambda w: -Program.size(w)[0] * Program.size(w)[1])


def wait_for(condition, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return None


def press(window, key):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", key], check=True)


def shoot(window, name):
    subprocess.run(["import", "-window", window, os.path.join(e2e.SHOTS, name)], check=True)


class Installer(unittest.TestCase):
    seed = e2e.WindowsProgram.seed
    start = e2e.WindowsProgram.start
    stored = e2e.WindowsProgram.stored

    def setUp(self):
        e2e.WindowsProgram.setUp(self)
        local = wine("cmd", "/c", "echo", "%LOCALAPPDATA%").stdout.strip()
        self.install_dir = local + r"\Programs\Rudozu"
        self.installed = os.path.join(windows_folder("LOCALAPPDATA"), "Programs", "Rudozu")
        self.shortcut = os.path.join(windows_folder("APPDATA"), "Microsoft", "Windows",
                                     "Start Menu", "Programs", "Rudozu.lnk")
        self.holder = None
        self.forget_installation()

    def tearDown(self):
        if self.holder:
            self.holder.kill()
            self.holder.wait()
        e2e.WindowsProgram.tearDown(self)
        # The programs the shell or the installer started are no Program's.
        wine("taskkill", "/f", "/im", "rudozu.exe")
        deadline = time.monotonic() + 30
        while prefix_processes("rudozu.exe") and time.monotonic() < deadline:
            time.sleep(0.1)
        self.forget_installation()

    def forget_installation(self):
        """No trace of an earlier case: a failure must not spill over."""
        for key in (SCHEME_KEY, UNINSTALL_KEY, MACHINE_SCHEME_KEY):
            wine("reg", "delete", key, "/f")
        shutil.rmtree(self.installed, ignore_errors=True)
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)

    def install(self, env=None):
        environment = dict(os.environ)
        environment.update(env or {})
        # Not a pipe: a program the installer starts would hold it open.
        with tempfile.TemporaryFile() as log:
            return subprocess.run(["wine", SETUP, "/S"], stdout=log, stderr=log, timeout=120,
                                  env=environment).returncode

    def uninstall(self):
        """Runs the uninstaller as "Apps & features" does, silently, and waits
        for it: it copies itself away and ends at once."""
        command = registry(UNINSTALL_KEY)["QuietUninstallString"]
        program, arguments = re.match(r'^"([^"]+)"\s*(.*)$', command).groups()
        self.assertEqual(wine(program, *arguments.split(), timeout=60).returncode, 0)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if not os.path.exists(self.installed) and registry(UNINSTALL_KEY) is None:
                return
            time.sleep(0.2)
        self.fail("the uninstaller did not finish")

    def assert_installed(self):
        exe = self.install_dir + r"\rudozu.exe"
        self.assertEqual(registry(SCHEME_KEY), {"": "URL:Rudozu", "URL Protocol": ""})
        self.assertEqual(registry(SCHEME_KEY + r"\DefaultIcon"), {"": f'"{exe}",0'})
        self.assertEqual(registry(SCHEME_KEY + r"\shell\open\command"), {"": f'"{exe}" "%1"'})
        entry = registry(UNINSTALL_KEY)
        uninstaller = self.install_dir + r"\uninstall.exe"
        folder_kb = sum(os.path.getsize(os.path.join(root, name))
                        for root, _, names in os.walk(FOLDER) for name in names) / 1024
        self.assertAlmostEqual(entry.pop("EstimatedSize"), folder_kb, delta=folder_kb * 0.05)
        self.assertTrue(entry.pop("Publisher"))
        self.assertTrue(entry.pop("URLInfoAbout").startswith("https://"))
        self.assertEqual(entry, {
            "DisplayName": "Rudozu", "DisplayVersion": VERSION, "DisplayIcon": exe + ",0",
            "UninstallString": f'"{uninstaller}"', "QuietUninstallString": f'"{uninstaller}" /S',
            "InstallLocation": self.install_dir, "NoModify": 1, "NoRepair": 1})
        # The program folder as built, and the uninstaller.
        comparison = filecmp.dircmp(FOLDER, self.installed)
        self.assertEqual(comparison.left_only, [])
        self.assertEqual(comparison.right_only, ["uninstall.exe"])
        for root, _, names in os.walk(FOLDER):
            relative = os.path.relpath(root, FOLDER)
            for name in names:
                self.assertTrue(filecmp.cmp(os.path.join(root, name),
                                            os.path.join(self.installed, relative, name),
                                            shallow=False), os.path.join(relative, name))
        self.assertTrue(os.path.isfile(self.shortcut))

    def assert_uninstalled(self):
        self.assertFalse(os.path.exists(self.installed))
        self.assertFalse(os.path.exists(self.shortcut))
        self.assertIsNone(registry(SCHEME_KEY))
        self.assertIsNone(registry(UNINSTALL_KEY))
        self.assertEqual(registry_mentions("rudozu"), [])

    def started_from_installation(self, window):
        self.assertEqual(executable_of(window)[0].lower(),
                         (self.install_dir + r"\rudozu.exe").lower())

    # Installed silently: the folder, the shortcut and the keys; the program
    # starts through the Start menu's shortcut from the installed folder;
    # uninstalled silently, nothing is left but the preferences.
    def test_install_start_and_uninstall(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}], name="Kept")
        self.assertEqual(self.install(), 0)
        self.assert_installed()

        program = Started(windows_path(self.shortcut))
        self.programs.append(program)
        self.assertTrue(program.find_window(), program.output())
        self.started_from_installation(program.window)
        self.assertEqual(program.wait_for_title(lambda t: t == "Vuzozaz"), "Vuzozaz")
        time.sleep(1)
        program.shot("installed-main-light-en.png")
        program.close_like_a_window_manager()
        self.assertTrue(program.ended())

        self.uninstall()
        self.assert_uninstalled()
        self.assertEqual(self.stored()["current"]["name"], "Kept")

    # The web site's rudozu: link, opened through the registered scheme,
    # starts the installed program with the link, and the list is imported.
    def test_link_through_the_scheme(self):
        self.seed([{"duration": 60, "step": True, "name": "Old"}])
        self.assertEqual(self.install(), 0)
        wine("reg", "copy", SCHEME_KEY, MACHINE_SCHEME_KEY, "/s", "/f", check=True)
        link = scheme_link("From the site", [{"duration": 125, "step": False, "name": "Porridge"},
                                             {"duration": 5, "step": True, "name": "Toast"}])
        program = Started(link)
        self.programs.append(program)
        self.assertTrue(program.find_window(), program.output())
        self.assertEqual(executable_of(program.window)[1:], [link])
        self.started_from_installation(program.window)
        time.sleep(3)
        program.shot("installed-link-light-en.png")
        program.close_like_a_window_manager()
        self.assertTrue(program.ended())
        self.assertEqual(program.wait(), 0)
        stored = self.stored()
        self.assertEqual(stored["current"]["name"], "From the site")
        self.assertEqual([t["name"] for t in stored["current"]["timers"]], ["Porridge", "Toast"])
        self.assertEqual(stored["history"][0]["name"], "Rudozu")
        wine("reg", "delete", MACHINE_SCHEME_KEY, "/f", check=True)
        self.uninstall()
        self.assert_uninstalled()

    # Installing again over a running program closes it first, its last
    # change on disk, and starts the new one; uninstalling closes it too.
    def test_running_program_closed_first(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        self.assertEqual(self.install(), 0)
        program = self.start(folder=self.installed)
        program.wait_for_title(lambda t: t == "Vuzozaz")
        program.keys("ctrl+n")
        time.sleep(0.5)
        self.assertEqual(self.install(), 0)
        self.assertEqual(program.wait(timeout=15), 0)
        self.assertEqual(len(self.stored()["current"]["timers"]), 2)
        self.assert_installed()

        restarted = program_window()
        self.assertTrue(restarted, "the installer did not start the program again")
        self.started_from_installation(restarted)
        self.uninstall()
        self.assert_uninstalled()
        self.assertIsNone(program_window(timeout=1))
        self.assertEqual(len(self.stored()["current"]["timers"]), 2)

    # With someone at the screen: the folder page, then, with the program
    # running (here from the unpacked zip), a question before it is closed
    # (its last change on disk), and the finish page that starts the
    # installed one.
    def test_interactive_install_asks_first(self):
        self.seed([{"duration": 90, "step": True, "name": "Tea"}])
        program = self.start(folder=FOLDER)
        program.wait_for_title(lambda t: t == "Vuzozaz")
        program.keys("ctrl+n")
        with tempfile.TemporaryFile() as log:
            setup = subprocess.Popen(["wine", SETUP], stdout=log, stderr=log)
            try:
                pages = wait_for(setup_windows)
                self.assertTrue(pages, "no installer window")
                time.sleep(0.5)
                shoot(pages[0], "setup-folder-en.png")
                press(pages[0], "Return")
                asked = wait_for(lambda: len(setup_windows()) > 1 and setup_windows())
                self.assertTrue(asked, "no question about the running program")
                shoot(asked[-1], "setup-running-en.png")
                self.assertIsNone(program.process.poll())
                press(asked[-1], "Return")
                self.assertEqual(program.wait(timeout=15), 0)
                self.assertEqual(len(self.stored()["current"]["timers"]), 2)
                self.assertTrue(wait_for(lambda: registry(UNINSTALL_KEY)), "not installed")
                time.sleep(1)
                finish = setup_windows()[0]
                shoot(finish, "setup-finish-en.png")
                press(finish, "Return")
                self.assertEqual(setup.wait(timeout=30), 0)
            finally:
                if setup.poll() is None:
                    setup.kill()
        self.assert_installed()
        restarted = program_window()
        self.assertTrue(restarted, "the finish page did not start the program")
        self.started_from_installation(restarted)
        self.uninstall()

    # A program that does not close (here one that holds the program's
    # single-instance mutex and shows no window) stops the installer before
    # it writes anything, with exit code 2.
    def test_program_that_stays_stops_the_installer(self):
        self.holder = subprocess.Popen(["wine", HOLDER], stdout=subprocess.PIPE, text=True)
        self.assertEqual(self.holder.stdout.readline().strip(), "holding")
        started = time.monotonic()
        self.assertEqual(self.install(), 2)
        self.assertGreaterEqual(time.monotonic() - started, 9)
        self.assertFalse(os.path.exists(self.installed))
        self.assertIsNone(registry(SCHEME_KEY))
        self.assertIsNone(registry(UNINSTALL_KEY))
        self.assertFalse(os.path.exists(self.shortcut))

    # The shortcut is made with the program, its folder, its icon, the
    # description in the user's language and the AppUserModelID, and saved
    # after the identity is committed: what the shell's link object was
    # asked, recorded by a stand-in (Wine's drops the identity).
    def test_shortcut_carries_the_identity(self):
        original = registry(SHELL_LINK_SERVER)
        exe = self.install_dir + r"\rudozu.exe"
        try:
            wine("reg", "add", SHELL_LINK_SERVER, "/ve", "/d", windows_path(RECORDER), "/f",
                 check=True)
            for language, description in (
                    ("en_US.UTF-8", "Run a list of countdown timers one after another"),
                    ("ja_JP.UTF-8", "タイマーのリストを順番に実行します")):
                with self.subTest(language):
                    self.assertEqual(self.install({"LANG": language, "LC_ALL": language}), 0)
                    with open(self.shortcut, encoding="utf-8") as f:
                        calls = f.read().splitlines()
                    self.assertEqual(calls, [
                        f"SetPath {exe}",
                        f"SetWorkingDirectory {self.install_dir}",
                        f"SetIconLocation {exe},0",
                        f"SetDescription {description}",
                        f"SetValue {{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}},5 vt=31 {AUMID}",
                        "Commit",
                        f"Save {windows_path(self.shortcut)}"])
        finally:
            wine("reg", "add", SHELL_LINK_SERVER, "/ve", "/d", original[""], "/f", check=True)
        self.uninstall()
        self.assert_uninstalled()


if __name__ == "__main__":
    SETUP, FOLDER, VERSION, AUMID, RECORDER, HOLDER, e2e.SHOTS = sys.argv[1:8]
    os.makedirs(e2e.SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[8:], verbosity=2)
