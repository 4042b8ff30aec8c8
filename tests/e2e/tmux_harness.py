# SPDX-License-Identifier: MIT
"""Drives the real game in tmux panes: start it, type, resize, read cells with their colours, and
wait for conditions on the screen, the process or its files."""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

FAKETIME_LIB = next(
    (p for p in (
        "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
        "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
        "/usr/lib/faketime/libfaketime.so.1",
    ) if os.path.exists(p)),
    None,
)

# ANSI colour index -> PC colour number (the two orders differ in red/blue and yellow/cyan).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# The 256-colour cube's entries the game draws the VGA colours with -> PC colour number.
CUBE_TO_PC = {16: 0, 19: 1, 34: 2, 37: 3, 124: 4, 127: 5, 130: 6, 145: 7,
              59: 8, 63: 9, 83: 10, 87: 11, 203: 12, 207: 13, 227: 14, 231: 15}

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b[()][0-9A-Za-z]|\x1b[^\[]")


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold")

    def __init__(self, ch, fg, bg, bold):
        self.ch, self.fg, self.bg, self.bold = ch, fg, bg, bold

    def __repr__(self):
        return f"Cell({self.ch!r}, fg={self.fg}, bg={self.bg})"


def apply_sgr(parameters, fg, bg, bold):
    """The colours after one SGR sequence, as PC colour numbers."""
    params = re.split("[;:]", parameters) if parameters else ["0"]
    i = 0
    while i < len(params):
        p = int(params[i] or 0)
        if p == 0:
            fg, bg, bold = 7, 0, False
        elif p == 1:
            bold = True
        elif p == 22:
            bold = False
        elif 30 <= p <= 37:
            fg = ANSI_TO_PC[p - 30]
        elif 90 <= p <= 97:
            fg = ANSI_TO_PC[p - 90 + 8]
        elif 40 <= p <= 47:
            bg = ANSI_TO_PC[p - 40]
        elif 100 <= p <= 107:
            bg = ANSI_TO_PC[p - 100 + 8]
        elif p == 39:
            fg = 7
        elif p == 49:
            bg = 0
        elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == "5":
            n = int(params[i + 2])
            colour = ANSI_TO_PC[n] if n < 16 else CUBE_TO_PC.get(n, n)
            if p == 38:
                fg = colour
            else:
                bg = colour
            i += 2
        i += 1
    return fg, bg, bold


def parse_capture(text, width):
    """Turns `capture-pane -p -e` output into rows of Cells (colours as PC numbers)."""
    rows = []
    fg, bg, bold = 7, 0, False  # tmux carries the attributes over from one line to the next
    for line in text.split("\n"):
        row = []
        pos = 0
        line = OTHER_ESCAPE.sub("", line)
        for m in SGR.finditer(line):
            for ch in line[pos:m.start()]:
                row.append(Cell(ch, fg + (8 if bold and fg < 8 else 0), bg, bold))
            pos = m.end()
            fg, bg, bold = apply_sgr(m.group(1), fg, bg, bold)
        for ch in line[pos:]:
            row.append(Cell(ch, fg + (8 if bold and fg < 8 else 0), bg, bold))
        while len(row) < width:
            row.append(Cell(" ", 7, 0, False))
        rows.append(row)
    return rows


def faketime_env(frozen):
    """The environment that freezes the game's calendar clock at `frozen` (not its timers).

    NO_FAKE_STAT: file times stay real. libfaketime's stat() wrappers lock a semaphore that its
    own destructor has unmapped (and not forgotten) by the time LeakSanitizer's exit-time check
    runs; that check stats every loaded library to name a leak's frames, so any leak report,
    even a suppressed one, would end in "The futex facility returned an unexpected error code."
    """
    if frozen is None or not FAKETIME_LIB:
        return {}
    return {"LD_PRELOAD": FAKETIME_LIB, "FAKETIME": frozen, "DONT_FAKE_MONOTONIC": "1",
            "FAKETIME_DONT_RESET": "1", "NO_FAKE_STAT": "1"}


# What every pane runs in: a UTF-8 locale, a terminal tmux describes, no sound card.
BASE_ENV = {"LANG": "C.UTF-8", "TZ": "UTC", "TERM": "tmux-256color", "SDL_AUDIODRIVER": "dummy"}


def wait_until(predicate, what, timeout, explain=lambda: ""):
    """Polls `predicate` until it gives something true and returns that; fails after
    `timeout` seconds saying what was awaited, and what `explain` adds."""
    deadline = time.monotonic() + timeout
    while True:
        got = predicate()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}:\n{explain()}")
        time.sleep(0.02)


def signal_pending(pid, signum):
    """Whether `signum` waits to be delivered to process `pid` (a thread's or the process's)."""
    try:
        status = Path(f"/proc/{pid}/status").read_text()
    except (FileNotFoundError, ProcessLookupError):
        return False
    bit = 1 << (signum - 1)
    return any(int(line.split()[1], 16) & bit for line in status.splitlines()
               if line.startswith(("SigPnd:", "ShdPnd:")))


class Session:
    """One pane running `command` in a tmux server of its own (a private socket), its size
    fixed; the one way the end-to-end tests type, resize and read the screen."""

    def __init__(self, name, command, width=80, height=50):
        self.socket = f"bj-{name}-{os.getpid()}"
        self.width, self.height = width, height
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "main",
                  command)
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True).stdout

    def send(self, *keys):
        """Keys as tmux names them: 'Enter', 'C-c', 'Up'; type() for literal text."""
        self.tmux("send-keys", "-t", "main", *keys)

    def type(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def capture(self, escapes=False):
        """The pane's text, with its colour escapes if asked."""
        return self.tmux("capture-pane", "-p", "-t", "main", *(["-e"] if escapes else []))

    def cells(self):
        text = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "main")
        return parse_capture(text, self.width)

    def text_at(self, row, x, length):
        return row_string(self.cells(), row, x, x + length - 1)

    def modes(self):
        return self.tmux("display-message", "-p", "-t", "main", MODES).strip()

    def tty_settings(self):
        tty = self.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-g", "-F", tty], capture_output=True, text=True).stdout

    def pane_pid(self):
        return int(self.tmux("list-panes", "-F", "#{pane_pid}").strip().splitlines()[0])

    def wait(self, predicate, what, timeout=10.0):
        """Until `predicate()` holds; on a timeout the screen is shown."""
        return wait_until(predicate, what, timeout, self.capture)

    def wait_for(self, predicate, timeout=30.0, what="screen"):
        """Until `predicate(cells)` holds; returns those cells."""
        found = []

        def check():
            cells = self.cells()
            if predicate(cells):
                found.append(cells)
                return True
            return False
        self.wait(check, what, timeout)
        return found[0]

    def wait_text(self, row, x, text, timeout=30.0):
        return self.wait_for(
            lambda cells: row_string(cells, row, x, x + len(text) - 1) == text,
            timeout, f"{text!r} at ({x}, {row})")

    def close(self):
        self.tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# What a pane shows of the terminal's modes; after the game they must be as after /bin/true.
MODES = ("#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{insert_flag} "
         "#{origin_flag} #{wrap_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_utf8_flag} "
         "#{cursor_colour} #{cursor_shape}")


class Game(Session):
    """One run of build/blackjack under a shell in its own pane: the terminal settings noted
    before and after, and the status the shell gets."""

    def __init__(self, binary, name, width=80, height=50, faketime="2000-01-01 00:00:00",
                 env=None, args=""):
        self.binary = str(Path(binary).resolve())
        self.dir = Path(tempfile.mkdtemp(prefix=f"bj-{name}-"))
        environment = dict(BASE_ENV)
        environment.update(faketime_env(faketime))
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        d = shlex.quote(str(self.dir))
        # stty -g before and after proves the terminal was given back as it was.
        # The shell catches SIGINT (rather than ignoring it, which the game would inherit) so
        # that a Ctrl-C for the game does not end the shell before it writes the status.
        script = (f"trap true INT; stty -g > {d}/stty.before; "
                  f"env {exports} {shlex.quote(self.binary)} {args}; echo $? > {d}/status.tmp; "
                  f"stty -g > {d}/stty.after; mv {d}/status.tmp {d}/status; sleep 600")
        super().__init__(name, shlex.join(["sh", "-c", script]), width, height)

    def pid(self):
        kids = subprocess.run(["pgrep", "-P", str(self.pane_pid())], capture_output=True,
                              text=True).stdout
        for k in kids.split():
            cmd = Path(f"/proc/{k}/cmdline").read_bytes().split(b"\0")[0].decode()
            if "blackjack" in cmd:
                return int(k)
        return None

    def status(self, timeout=90.0):
        path = self.dir / "status"
        wait_until(path.exists, "the end of the game", timeout, self.capture)
        return int(path.read_text().strip())

    def stty_restored(self):
        return (self.dir / "stty.before").read_text() == (self.dir / "stty.after").read_text()

    def close(self):
        super().close()
        shutil.rmtree(self.dir, ignore_errors=True)


def row_string(cells, row, x1, x2):
    """The characters of a row from column x1 to x2 (1-based, inclusive)."""
    return "".join(c.ch for c in cells[row - 1][x1 - 1:x2])
