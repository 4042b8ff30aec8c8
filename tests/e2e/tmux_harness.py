"""Drives the real game in a tmux pane: start it, type, read cells with their colours, wait."""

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


class Game:
    """One run of build/blackjack in its own tmux server, sized like the console."""

    def __init__(self, binary, name, width=80, height=50, faketime="2000-01-01 00:00:00",
                 env=None, args=""):
        self.binary = str(Path(binary).resolve())
        self.dir = Path(tempfile.mkdtemp(prefix=f"bj-{name}-"))
        self.socket = f"bj-{name}-{os.getpid()}"
        self.width, self.height = width, height
        environment = {"LANG": "C.UTF-8", "TZ": "UTC", "TERM": "tmux-256color",
                       "SDL_AUDIODRIVER": "dummy"}
        if faketime is not None and FAKETIME_LIB:
            environment.update({"LD_PRELOAD": FAKETIME_LIB, "FAKETIME": faketime,
                                "DONT_FAKE_MONOTONIC": "1", "FAKETIME_DONT_RESET": "1"})
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        d = shlex.quote(str(self.dir))
        # stty -g before and after proves the terminal was given back as it was.
        # The shell catches SIGINT (rather than ignoring it, which the game would inherit) so
        # that a Ctrl-C for the game does not end the shell before it writes the status.
        script = (f"trap true INT; stty -g > {d}/stty.before; "
                  f"env {exports} {shlex.quote(self.binary)} {args}; echo $? > {d}/status.tmp; "
                  f"stty -g > {d}/stty.after; mv {d}/status.tmp {d}/status; sleep 600")
        self._tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "main",
                   "sh", "-c", script)
        self._tmux("set-option", "-g", "status", "off")

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True).stdout

    def pid(self):
        out = self._tmux("list-panes", "-F", "#{pane_pid}").strip()
        shell = int(out.splitlines()[0])
        kids = subprocess.run(["pgrep", "-P", str(shell)], capture_output=True, text=True).stdout
        for k in kids.split():
            cmd = Path(f"/proc/{k}/cmdline").read_bytes().split(b"\0")[0].decode()
            if cmd.endswith("blackjack") or "blackjack" in cmd:
                return int(k)
        return None

    def send(self, *keys):
        """Keys as tmux names them: 'Enter', 'C-c', 'Up', or literal text with literal=True."""
        self._tmux("send-keys", "-t", "main", *keys)

    def type(self, text):
        self._tmux("send-keys", "-t", "main", "-l", text)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def cells(self):
        text = self._tmux("capture-pane", "-p", "-e", "-N", "-t", "main")
        return parse_capture(text, self.width)

    def wait_for(self, predicate, timeout=30.0, what="screen"):
        deadline = time.monotonic() + timeout
        while True:
            cells = self.cells()
            if predicate(cells):
                return cells
            if time.monotonic() > deadline:
                dump = "\n".join("".join(c.ch for c in r) for r in cells)
                raise AssertionError(f"timed out waiting for {what}:\n{dump}")
            time.sleep(0.05)

    def wait_text(self, row, x, text, timeout=30.0):
        return self.wait_for(
            lambda cells: row_string(cells, row, x, x + len(text) - 1) == text,
            timeout, f"{text!r} at ({x}, {row})")

    def status(self, timeout=90.0):
        deadline = time.monotonic() + timeout
        path = self.dir / "status"
        while not path.exists():
            if time.monotonic() > deadline:
                raise AssertionError("the game did not end")
            time.sleep(0.1)
        return int(path.read_text().strip())

    def stty_restored(self):
        return (self.dir / "stty.before").read_text() == (self.dir / "stty.after").read_text()

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def row_string(cells, row, x1, x2):
    """The characters of a row from column x1 to x2 (1-based, inclusive)."""
    return "".join(c.ch for c in cells[row - 1][x1 - 1:x2])
