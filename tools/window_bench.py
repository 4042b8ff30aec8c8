#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the scripted game of bench.py in the window edition under a private Xvfb and prints
what a player would feel: the first frame after start, CPU while waiting at a prompt, and the
animation timing. Frames are seen from the X server (window_x11 record: the time each change
of the window arrives and the hash of the raster it shows) and named by the headless game's
frames for the same keys (window_frames list), whose rows give the same marks as bench.py."""

import datetime
import os
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from x_harness import CALENDAR, TITLE, WindowGame, Xvfb  # noqa: E402
from bench import print_table  # noqa: E402  (tools/, this script's own folder)

KEYS = "x1\n3\n2\n2\nxx"


def headless_frames(frames_tool):
    """[(kind, hashes, rows)] of every delay and read of the headless game on KEYS."""
    out = subprocess.run([frames_tool, "list", KEYS, str(CALENDAR)], capture_output=True,
                         check=True).stdout.decode().split("\n")
    frames, i = [], 0
    while i < len(out) and out[i]:
        kind, _, h0, h1 = out[i].split()
        frames.append((kind, {h0} if kind != "read" else {h0, h1}, out[i + 1:i + 51]))
        i += 51
    return frames


class Recorder:
    def __init__(self, tool, env):
        self.proc = subprocess.Popen([tool, "record", TITLE], stdout=subprocess.PIPE, env=env,
                                     text=True)
        self.captures = []  # (seconds on CLOCK_MONOTONIC, hash)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        for line in self.proc.stdout:
            ns, h = line.split()
            self.captures.append((int(ns) / 1e9, h))

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def cpu_ns(pid):
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except OSError:
            pass
    return total


def text(rows, row, x, n):
    return rows[row - 1][x - 1:x - 1 + n]


MARKS = [  # as bench.py watches the terminal's screen
    ("bar0", lambda t, m: t(18, 27, 13) == "0% COMPLETADO"),
    ("bar100", lambda t, m: t(18, 27, 15) == "100% COMPLETADO"),
    ("title", lambda t, m: t(16, 9, 5) == "BBBBB"),
    ("menu", lambda t, m: "ELIGE OPCION:" in t(27, 20, 30)),
    ("table3", lambda t, m: "menu" in m and t(3, 9, 5) == "BBBBB"),
    ("table7", lambda t, m: "menu" in m and t(7, 9, 5) == "BBBBB"),
    ("stood", lambda t, m: t(27, 30, 18) == "Suma de cartas: 22"),
    ("banner", lambda t, m: t(16, 30, 14) == "-> TU GANAS!!!"),
    ("again", lambda t, m: t(28, 55, 8) == "OTRA VEZ"),
    ("credits", lambda t, m: t(18, 34, 15) == "P R O Y E C T O"),
    ("credits_end", lambda t, m: t(30, 37, 8) == "PRESIONE"),
    ("farewell", lambda t, m: "credits_end" in m and t(30, 37, 8) != "PRESIONE"
     and any("█" in t(r, 1, 80) for r in range(11, 36))),
]

STEPS = [  # (the prompt the game waits at, the keys then typed)
    (lambda t: t(24, 21, 8) == "PRESIONE", ["x"]),
    (lambda t: "ELIGE OPCION:" in t(27, 20, 30), ["1", "Return"]),
    (lambda t: t(18, 54, 22) == "CUANTO DESEAS APOSTAR:", ["3", "Return"]),
    (lambda t: t(35, 55, 17) == "ELIGE UNA OPCION:", ["2", "Return"]),
    (lambda t: t(28, 55, 8) == "OTRA VEZ", ["2", "Return"]),
    (lambda t: "TUS PUNTOS" in t(20, 18, 12), ["x"]),
    (lambda t: t(30, 37, 8) == "PRESIONE", ["x"]),
]


def run(binary, frames_tool, x11_tool):
    frames = headless_frames(frames_tool)
    result = {}
    with Xvfb() as x:
        env = dict(os.environ, DISPLAY=x.display)
        recorder = Recorder(x11_tool, env)
        time.sleep(0.5)  # the recorder watches the screen before the game starts
        start = time.monotonic()
        with WindowGame(x, binary, frames_tool) as g:
            g.find_window()
            at = 0
            for n, (prompt, keys) in enumerate(STEPS):
                # The prompt's read in the headless game, then that frame in the window.
                while not (frames[at][0] == "read" and prompt(lambda *a: text(frames[at][2], *a))):
                    at += 1
                hashes = frames[at][1]
                deadline = time.monotonic() + 90
                while not any(h in hashes for _, h in recorder.captures):
                    if time.monotonic() > deadline:
                        raise SystemExit(f"the window did not reach step {n}")
                    time.sleep(0.02)
                if n == 2:  # ten seconds at a prompt: the process should sleep all that time
                    time.sleep(0.5)
                    idle_from = cpu_ns(g.proc.pid)
                    time.sleep(10)
                    result["idle_ms"] = (cpu_ns(g.proc.pid) - idle_from) / 1e6
                g.key(*keys, last=n == len(STEPS) - 1)
                at += 1
            result["status"] = g.status(timeout=90)
            result["end"] = time.monotonic()
        time.sleep(0.3)
        recorder.close()
    captures = recorder.captures
    result["first_frame"] = captures[0][0] - start if captures else None
    # Each headless frame in order: the first capture from the one before that shows it.
    marks, j = {}, 0
    for kind, hashes, rows in frames:
        k = next((k for k in range(j, len(captures)) if captures[k][1] in hashes), None)
        if k is None:
            continue
        j = k
        for name, cond in MARKS:
            if name not in marks and cond(lambda *a: text(rows, *a), marks):
                marks[name] = captures[k][0]
    return result, marks


def report(result, marks):
    rows = []

    def duration(name, a, b, nominal):
        if a not in marks or b not in marks:
            rows.append((f"{name} duration", "seen", f"frames not seen: {a} or {b}", False))
            return
        measured = marks[b] - marks[a]
        ratio = measured / nominal
        rows.append((f"{name} duration", f"{nominal:.2f} s, ratio in [0.998, 1.005]",
                     f"{measured:.4f} s (ratio {ratio:.4f})", 0.998 <= ratio <= 1.005))

    duration("table banner", "table3", "table7", 0.4)
    duration("loading bar", "bar0", "bar100", 5.0)
    duration("title flashes", "title", "menu", 4.5)
    duration("fanfare", "stood", "banner", 0.5)
    duration("win banner", "banner", "again", 3.0)
    duration("falling credits", "credits", "credits_end", 12.48)
    if "farewell" in marks:
        # The farewell ends with the game: its last frame is the window going away.
        measured = result["end"] - marks["farewell"]
        rows.append(("farewell duration (to the exit)", "29.60 s, ratio in [0.998, 1.005]",
                     f"{measured:.4f} s (ratio {measured / 29.6:.4f})",
                     0.998 <= measured / 29.6 <= 1.005))
    rows.append(("window: CPU waiting at a prompt for 10 s", "under 10 ms",
                 f"{result['idle_ms']:.2f} ms", result["idle_ms"] < 10))
    first = result["first_frame"]
    rows.append(("window: start-up to the first frame", "under 100 ms",
                 f"{first * 1000:.1f} ms" if first is not None else "none", first is not None
                 and first < 0.100))
    rows.append(("exit status", "0", str(result["status"]), result["status"] == 0))
    return rows


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build")
    result, marks = run(str(build / "blackjack"), str(build / "window_frames"),
                        str(build / "window_x11"))
    rows = report(result, marks)
    print_table(f"\nWindow edition under Xvfb, {datetime.date.today()}, {os.cpu_count()} cores", rows)


if __name__ == "__main__":
    main()
