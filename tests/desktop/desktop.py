"""Drives the real viewer on a private X server with a window manager, as a user would.

A `Desktop` owns one Xvfb server (it picks a free display itself, so parallel runs never meet),
an openbox window manager and a private home: its own XDG_CONFIG_HOME, XDG_CACHE_HOME and
XDG_RUNTIME_DIR (mode 0700), so the viewer's profile, compiler cache and open-file socket are the
test's alone. Input goes through xdotool (keys, typing, clicks); what the viewer shows is read back
from screenshots (pixel colours), window titles, the clipboard and the files it writes.

Every wait polls its condition until it holds, up to a generous bound; nothing sleeps a fixed time.
"""

import ctypes
import os
import re
import secrets
import shutil
import signal
import subprocess
import tempfile
import time

# A sanitized viewer on a loaded machine is slow: ZNL_DESKTOP_TIMEOUT_SCALE stretches every bound.
TIMEOUT = 20.0 * float(os.environ.get("ZNL_DESKTOP_TIMEOUT_SCALE", "1"))
SCREEN = (1280, 1024)
# Debian's ImageMagick; another `convert` may come first on PATH.
CONVERT = "/usr/bin/convert"
IMPORT = "/usr/bin/import"


def _end_with_the_driver():
    """Run in each started process: the kernel ends it when the driver ends, however it ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _exit_on_termination(number, frame):
    # CTest's time limit and a cancelled run send SIGTERM: leave through the cleanup.
    raise SystemExit(128 + number)


signal.signal(signal.SIGTERM, _exit_on_termination)


class Failure(Exception):
    """A step of a scenario did not come true."""


def wait_until(what, condition, timeout=None, interval=0.1):
    """Polls `condition` until it returns something true and returns that, or fails naming `what`."""
    deadline = time.monotonic() + (timeout or TIMEOUT)
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"gave up after {timeout or TIMEOUT:.0f} s waiting for {what}")
        time.sleep(interval)


class Image:
    """An RGB screenshot of the whole screen (or a region of it), read pixel by pixel."""

    def __init__(self, width, height, pixels, path):
        self.width, self.height, self.pixels, self.path = width, height, pixels, path

    @staticmethod
    def read(path, region=None):
        """Reads a picture, or the rectangle (x, y, width, height) of it."""
        crop = ["-crop", "{2}x{3}+{0}+{1}".format(*region), "+repage"] if region else []
        data = subprocess.run([CONVERT, path, *crop, "-depth", "8", "ppm:-"], check=True,
                              stdout=subprocess.PIPE).stdout
        # A binary PPM: "P6", width, height and the largest value, each followed by one blank.
        fields = data.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6":
            raise Failure(f"{path}: not a picture ImageMagick can read")
        width, height = int(fields[1]), int(fields[2])
        pixels = data[len(data) - width * height * 3:]
        return Image(width, height, pixels, path)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def row(self, y, x0=0, x1=None):
        """The pixels of row y from x0 to x1 (exclusive) as (r, g, b) tuples."""
        x1 = self.width if x1 is None else x1
        start, end = (y * self.width + x0) * 3, (y * self.width + x1) * 3
        chunk = self.pixels[start:end]
        return zip(chunk[0::3], chunk[1::3], chunk[2::3])

    def count(self, test, x0, y0, x1, y1):
        """How many pixels of the rectangle [x0, x1) x [y0, y1) pass `test`."""
        return sum(1 for y in range(max(y0, 0), min(y1, self.height))
                   for p in self.row(y, max(x0, 0), min(x1, self.width)) if test(p))


class Desktop:
    """One X server, window manager and private home for one scenario."""

    def __init__(self, name, program, artifacts):
        self.name, self.program = name, program
        self.artifacts = os.path.join(artifacts, name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.root = tempfile.mkdtemp(prefix=f"zanola-desktop-{name}-")
        self.shots = os.path.join(self.root, "screenshots")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.root, "config")
        self.cache = os.path.join(self.root, "cache")
        self.runtime = os.path.join(self.root, "run")
        self.work = os.path.join(self.root, "work")
        for folder in (self.shots, self.home, self.config, self.cache, self.work):
            os.makedirs(folder)
        os.mkdir(self.runtime, 0o700)
        self.processes = []
        self.shot_number = 0
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("XDG_", "QT_", "DISPLAY", "XAUTHORITY", "WAYLAND"))}
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_CACHE_HOME=self.cache,
                        XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        # A sanitized viewer checks for leaks at exit; those of the X platform's libraries are not ours.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x_platform_leaks.supp")
        self.env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                          f"suppressions={suppressions}"]))

    # The server, the window manager and the end of the run.

    def __enter__(self):
        self._start_server()
        self.spawn(["openbox", "--sm-disable"], log="openbox")
        wait_until("the window manager", lambda: self._x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
                   .stdout.strip().endswith(tuple("0123456789abcdef")))
        return self

    def __exit__(self, kind, error, trace):
        try:
            if error is not None or os.environ.get("ZNL_DESKTOP_KEEP"):
                self._keep_evidence(error)
        finally:
            for process in reversed(self.processes):
                if process.poll() is None:
                    process.terminate()
                    try:
                        process.wait(5)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        process.wait()
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _start_server(self):
        authority = os.path.join(self.root, "Xauthority")
        # The server reads its cookie at start, before it has chosen its display: the cookie is
        # stored for a placeholder display first and for the chosen one once the server names it.
        cookie = secrets.token_hex(16)
        open(authority, "w").close()
        subprocess.run(["xauth", "-q", "-f", authority, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie],
                       check=True)
        reader, writer = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-auth", authority, "-nolisten", "tcp",
                                   "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24"],
                                  pass_fds=[writer], stdout=subprocess.DEVNULL, preexec_fn=_end_with_the_driver,
                                  stderr=open(os.path.join(self.root, "xvfb.log"), "w"))
        os.close(writer)
        self.processes.append(server)
        with os.fdopen(reader) as answer:
            number = answer.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        display = f":{number}"
        subprocess.run(["xauth", "-q", "-f", authority, "add", display, "MIT-MAGIC-COOKIE-1", cookie], check=True)
        self.env.update(DISPLAY=display, XAUTHORITY=authority)

    def _keep_evidence(self, error):
        """Keeps the screenshots and logs of a failed run under the build directory."""
        try:
            self.screenshot("at-failure" if error else "at-end")
        except Exception:
            pass
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        for folder, _, entries in os.walk(self.root):
            for entry in sorted(entries):
                if entry.endswith((".png", ".log", ".pdf")):
                    shutil.copy(os.path.join(folder, entry), self.artifacts)
        print(f"the screenshots and logs of {self.name}:")
        for entry in sorted(os.listdir(self.artifacts)):
            print(f"  {os.path.join(self.artifacts, entry)}")

    def spawn(self, command, log, cwd=None):
        output = open(os.path.join(self.root, f"{log}.log"), "w")
        process = subprocess.Popen(command, env=self.env, cwd=cwd or self.work, stdin=subprocess.DEVNULL,
                                   stdout=output, stderr=subprocess.STDOUT, preexec_fn=_end_with_the_driver)
        self.processes.append(process)
        return process

    def run(self, command, timeout=None, cwd=None):
        return subprocess.run(command, env=self.env, cwd=cwd or self.work, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=timeout or TIMEOUT * 3)

    def _x(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=TIMEOUT)

    # Files of the private home.

    def write(self, relative, text):
        path = os.path.join(self.work, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
        return path

    def write_profile(self, sections):
        """Writes the viewer's profile before it starts: {"SECTION": {"Key": "value"}}."""
        folder = os.path.join(self.config, "zanola")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "zanola.ini"), "w") as file:
            for section, keys in sections.items():
                file.write(f"[{section}]\n")
                for key, value in keys.items():
                    file.write(f"{key}={value}\n")
                file.write("\n")
        return os.path.join(folder, "zanola.ini")

    # Windows.

    def windows(self, pattern):
        """The visible windows whose title matches `pattern`: [(id, title)]."""
        found = self._x(["xdotool", "search", "--onlyvisible", "--name", pattern])
        result = []
        for window in found.stdout.split():
            title = self._x(["xdotool", "getwindowname", window]).stdout.rstrip("\n")
            if re.search(pattern, title):
                result.append((window, title))
        return result

    def wait_window(self, pattern, what=None):
        """Waits for a visible window titled to match `pattern`; returns (id, title)."""
        return wait_until(what or f"a window titled /{pattern}/",
                          lambda: (self.windows(pattern) or [None])[0])

    def wait_dialog(self, pattern, what=None):
        """Waits for a window as `wait_window` does and for it to have the keyboard focus."""
        window, title = self.wait_window(pattern, what)
        self.activate(window)
        return window, title

    def wait_no_window(self, pattern, what=None):
        wait_until(what or f"no window titled /{pattern}/", lambda: not self.windows(pattern))

    def title_of(self, window):
        return self._x(["xdotool", "getwindowname", window]).stdout.rstrip("\n")

    def geometry(self, window):
        """The window's inside (without the manager's frame) in screen pixels: (x, y, width, height)."""
        shell = self._x(["xdotool", "getwindowgeometry", "--shell", window]).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def activate(self, window):
        self._x(["xdotool", "windowactivate", "--sync", window])
        wait_until(f"window {window} to have the focus",
                   lambda: self._x(["xdotool", "getactivewindow"]).stdout.strip() == str(int(window)))

    def popup(self):
        """The geometry of an open popup menu (an unmanaged window the viewer mapped), or None."""
        tree = self._x(["xwininfo", "-root", "-children"]).stdout
        for window in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M):
            info = self._x(["xwininfo", "-id", window]).stdout
            if "Map State: IsViewable" in info and "Override Redirect State: yes" in info:
                values = {key: int(value) for key, value in re.findall(
                    r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
                if values["Width"] > 20 and values["Height"] > 20:
                    return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                            values["Width"], values["Height"])
        return None

    # Input.

    def key(self, *keys):
        self._x(["xdotool", "key", "--clearmodifiers", "--delay", "40", *keys])

    def type(self, text):
        self._x(["xdotool", "type", "--clearmodifiers", "--delay", "30", text])

    def click(self, x, y, button=1):
        # `mousemove --sync` would wait forever for a pointer that is already there.
        self._x(["xdotool", "mousemove", str(x), str(y)])
        wait_until(f"the pointer at {x},{y}", lambda: re.match(
            rf"x:{x} y:{y} ", self._x(["xdotool", "getmouselocation"]).stdout))
        self._x(["xdotool", "click", str(button)])

    # Reading back.

    def screenshot(self, label, region=None):
        """Saves the screen as the next numbered picture of this run and reads it back."""
        self.shot_number += 1
        path = os.path.join(self.shots, f"{self.shot_number:02d}-{label}.png")
        subprocess.run([IMPORT, "-window", "root", path], env=self.env, check=True, timeout=TIMEOUT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Image.read(path, region)

    def clipboard(self):
        found = self._x(["xclip", "-o", "-selection", "clipboard"])
        return found.stdout if found.returncode == 0 else ""

    def copied_text(self, what, copy=None):
        """Empties the clipboard, copies (by default Ctrl+C in the focused window) and returns what
        reached the clipboard."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=self.env, input="", text=True,
                       stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        if copy:
            copy()
        else:
            self.key("ctrl+c")
        return wait_until(f"{what} on the clipboard", self.clipboard)
