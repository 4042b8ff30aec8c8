# SPDX-License-Identifier: MIT
"""The window edition under a private Xvfb: the server, the game, keys through xdotool and
screenshots of the window as RGB pixels, compared with the window_frames tool's pictures."""

import os
import re
import subprocess
import tempfile
import time
from pathlib import Path

from tmux_harness import faketime_env

CALENDAR = 946684800  # 2000-01-01 00:00:00 UTC, the frozen calendar of the game below
TITLE = "BLACK JACK"


class _Server:
    """A helper process that lives for a `with` block."""

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Xvfb(_Server):
    """A private X server on a free display number, chosen by the server (-displayfd).
    `strict`: it lets in only clients with its cookie (as a desktop's server does), which
    the environment of this process does not name."""

    def __init__(self, size="1024x768x24", strict=False):
        read, write = os.pipe()
        auth = []
        if strict:
            # One entry of the authority file's format for any host and display: a family of
            # 0xFFFF, then address, display number, protocol name and cookie, each counted.
            self.authority = Path(tempfile.mkdtemp(prefix="bj-xauth-")) / "authority"
            fields = [b"", b"0", b"MIT-MAGIC-COOKIE-1", os.urandom(16)]
            self.authority.write_bytes(b"\xff\xff" + b"".join(len(f).to_bytes(2, "big") + f for f in fields))
            auth = ["-auth", str(self.authority)]
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size,
                                      "-nolisten", "tcp", "-noreset", *auth],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number



class WindowManager(_Server):
    """evilwm on the display: small, and it honours a window's full-screen requests (EWMH)."""

    def __init__(self, x):
        self.display = x.display
        # Xvfb has no core fonts but the cursor font; evilwm wants one for its labels.
        self.proc = subprocess.Popen(["evilwm", "-display", x.display, "-fn", "cursor"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ready once it has named itself on the root window: SDL looks for it there when the
        # game starts, and without it would ask nobody for full screen.
        deadline = time.monotonic() + 20
        while "window id" not in subprocess.run(
                ["xprop", "-display", x.display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                capture_output=True, text=True).stdout:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("evilwm did not start")
            time.sleep(0.05)



def read_ppm(data):
    """(width, height, RGB bytes) of a binary PPM."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + 3 * w * h]


class WindowGame:
    """The game in its window; `frames` is the window_frames tool."""

    def __init__(self, x, binary, frames, args=("--window",), env=None, faketime=True):
        self.x, self.frames = x, frames
        self.tmp = Path(tempfile.mkdtemp(prefix="bj-win-"))
        environment = dict(os.environ, DISPLAY=x.display, TZ="UTC", SDL_AUDIODRIVER="dummy")
        environment.pop("WAYLAND_DISPLAY", None)
        if faketime:
            environment.update(faketime_env("2000-01-01 00:00:00"))
        environment.update(env or {})
        self.env = environment
        # The tools that drive and watch the window run on the real clock, preloading nothing.
        self.tool_env = dict(os.environ, DISPLAY=x.display)
        # No terminal on either side, nor a controlling one, as from a desktop menu.
        self.proc = subprocess.Popen([binary, *args], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=environment, start_new_session=True)
        self.window = None

    def xdotool(self, *args, timeout=20, check=True):
        return subprocess.run(["xdotool", *args], env=self.tool_env, capture_output=True, text=True,
                              timeout=timeout, check=check).stdout.strip()

    def find_window(self, timeout=20, title=TITLE):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"], env=self.tool_env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                return self.window
            if self.proc.poll() is not None:
                raise AssertionError(f"the game ended before its window showed: {self.stderr()}")
            time.sleep(0.05)
        raise AssertionError(f"no window titled {title}")

    def title(self):
        return self.xdotool("getwindowname", self.window)

    def wait_title(self, title, timeout=10):
        deadline = time.monotonic() + timeout
        while self.title() != title:
            if time.monotonic() > deadline:
                raise AssertionError(f"the window is titled {self.title()!r}, not {title!r}")
            time.sleep(0.05)

    def key(self, *names, last=False):
        """`last`: the key ends the game, so the window may be gone before its release."""
        self.xdotool("key", "--window", self.window, *names, check=not last)

    def type(self, text):
        self.xdotool("type", "--window", self.window, text)

    def size(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.splitlines())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_size(self, size, timeout=10):
        deadline = time.monotonic() + timeout
        while self.size() != size:
            if time.monotonic() > deadline:
                raise AssertionError(f"the window is {self.size()}, not {size}")
            time.sleep(0.05)

    def shot(self):
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.tool_env,
                              capture_output=True, timeout=20, check=True).stdout
        return read_ppm(data)

    def expected(self, keys, size, cursor):
        """The window_frames picture after `keys` at `size`, with or without the cursor."""
        out = self.tmp / "expected.ppm"
        # The keys are code page 437 bytes; Python's str of them is Latin-1 here.
        args = [self.frames, "frame", keys.encode("latin-1"), str(CALENDAR), f"{size[0]}x{size[1]}"]
        subprocess.run(args + (["cursor"] if cursor else []) + [str(out)], check=True)
        return read_ppm(out.read_bytes())

    def wait_frame(self, keys, cursor=None, timeout=20):
        """Waits until the window shows, pixel for pixel, the headless game's screen after
        `keys`; `cursor` None takes either phase of the cursor. Returns the phases seen."""
        deadline = time.monotonic() + timeout
        size = self.size()
        wanted = {c: self.expected(keys, size, c) for c in ([False, True] if cursor is None else [cursor])}
        while True:
            got = self.shot()
            for c, picture in wanted.items():
                if got == picture:
                    return c
            if time.monotonic() > deadline:
                w, h, pixels = got
                want = next(iter(wanted.values()))
                differ = "size" if (w, h) != want[:2] else sum(
                    1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != want[2][i:i + 3])
                (self.tmp / "got.ppm").write_bytes(b"P6\n%d %d\n255\n" % (w, h) + pixels)
                raise AssertionError(f"the window never showed the screen after {keys!r}: "
                                     f"{differ} pixels differ (see {self.tmp})")
            if self.proc.poll() is not None:
                raise AssertionError(f"the game ended early: {self.stderr()}")
            time.sleep(0.05)

    def status(self, timeout=60):
        return self.proc.wait(timeout=timeout)

    def stderr(self):
        try:
            return self.proc.stderr.read().decode(errors="replace") if self.proc.poll() is not None else ""
        except ValueError:
            return ""

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
