#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays one scripted game of the real binary in an 80x50 pseudo-terminal, records every byte
it writes with its time, and prints what a player would feel: animation timing, output size,
idle and busy CPU, start-up time and memory."""

import datetime
import os
import re
import select
import struct
import subprocess
import sys
import termios
import fcntl
import time

import pyte

COLS, ROWS = 80, 50
BLANKS = ("", " ", "\xa0")
FAKETIME_LIBS = ["/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                 "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1"]


class Screen(pyte.Screen):
    """pyte's screen with the sequences it lacks that ncurses uses: REP (repeat the last
    character drawn) and SU/SD (scroll the region up or down)."""

    last = " "

    def draw(self, data):
        if data:
            self.last = data[-1]
        super().draw(data)

    def repeat_last(self, count=1, *args, **kwargs):
        self.draw(self.last * max(1, count))

    def _scroll(self, count, up):
        top, bottom = self.margins or (0, self.lines - 1)
        x, y = self.cursor.x, self.cursor.y
        for _ in range(max(1, count)):
            self.cursor.y = bottom if up else top
            self.index() if up else self.reverse_index()
        self.cursor.x, self.cursor.y = x, y

    def scroll_up(self, count=1, *args, **kwargs):
        self._scroll(count, True)

    def scroll_down(self, count=1, *args, **kwargs):
        self._scroll(count, False)


class Stream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last", S="scroll_up", T="scroll_down")


def cpu_ns(pid):
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return None


class Run:
    def __init__(self, binary):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color", TZ="UTC",
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
                   FAKETIME="2000-01-01 00:00:00", DONT_FAKE_MONOTONIC="1")
        lib = next((p for p in FAKETIME_LIBS if os.path.exists(p)), None)
        if lib:
            env["LD_PRELOAD"] = lib
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, env=env,
                                     start_new_session=True, close_fds=True,
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.fd = master
        self.screen = Screen(COLS, ROWS)
        self.stream = Stream(self.screen)
        self.chunks = []      # (time, bytes, changed cells, cpu ns)
        self.marks = {}
        self.chunks_so_far = []
        self.rusage = None

    def snapshot(self):
        # What a player sees: a blank shows its background only, so that a blank sent again
        # in another foreground is no change.
        return [[(" ", c.bg) if c.data in BLANKS else (c.data, c.fg, c.bg, c.bold) for c in
                 (self.screen.buffer[y][x] for x in range(COLS))] for y in range(ROWS)]

    def text(self, row, x, n):
        line = self.screen.buffer[row - 1]
        return "".join(line[i].data for i in range(x - 1, x - 1 + n))

    def pump(self, timeout):
        """Reads what is there within `timeout` seconds; False once the game has ended."""
        r, _, _ = select.select([self.fd], [], [], timeout)
        if not r:
            return True
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:
            data = b""
        if not data:
            return False
        # Only the time and the bytes now; the screen is compared afterwards, so that the
        # recording keeps up with the game.
        self.chunks.append((time.monotonic() - self.t0, data, 0, cpu_ns(self.proc.pid)))
        self.stream.feed(data)
        return True

    def analyse(self):
        """Replays the recording on a fresh screen: changed cells per write, and the marks."""
        self.screen = Screen(COLS, ROWS)
        self.stream = Stream(self.screen)
        self.marks = {}
        replayed = []
        for now, data, _, cpu in self.chunks:
            before = self.snapshot()
            self.stream.feed(data)
            after = self.snapshot()
            changed = sum(1 for y in range(ROWS) for x in range(COLS) if before[y][x] != after[y][x])
            replayed.append((now, data, changed, cpu))
            self.chunks_so_far = replayed
            self.watch()
        self.chunks = replayed

    def mark(self, name, cond):
        if name not in self.marks and cond():
            self.marks[name] = self.chunks_so_far[-1][0]

    def wait_until(self, cond, timeout=90.0):
        deadline = time.monotonic() + timeout
        while not cond():
            if time.monotonic() > deadline or not self.pump(0.05):
                raise SystemExit("the game did not reach the expected screen")

    def send(self, keys):
        os.write(self.fd, keys)

    def watch(self):
        t = self.text
        self.mark("start", lambda: bool(self.chunks))
        self.mark("bar0", lambda: t(18, 27, 13) == "0% COMPLETADO")
        self.mark("bar100", lambda: t(18, 27, 15) == "100% COMPLETADO")
        self.mark("title", lambda: t(16, 9, 5) == "BBBBB")
        self.mark("menu", lambda: "ELIGE OPCION:" in t(27, 20, 30))
        self.mark("table3", lambda: "menu" in self.marks and t(3, 9, 5) == "BBBBB")
        self.mark("table7", lambda: "menu" in self.marks and t(7, 9, 5) == "BBBBB")
        self.mark("stood", lambda: t(27, 30, 18) == "Suma de cartas: 22")
        self.mark("banner", lambda: t(16, 30, 14) == "-> TU GANAS!!!")
        self.mark("again", lambda: t(28, 55, 8) == "OTRA VEZ")
        self.mark("credits", lambda: t(18, 34, 15) == "P R O Y E C T O")
        self.mark("credits_end", lambda: t(30, 37, 8) == "PRESIONE")
        self.mark("farewell", lambda: "credits_end" in self.marks and t(30, 37, 8) != "PRESIONE"
                  and any("█" in t(r, 1, COLS) for r in range(11, 36)))

    def play(self):
        t = self.text
        self.wait_until(lambda: t(24, 21, 8) == "PRESIONE")
        self.send(b"x")
        self.wait_until(lambda: "ELIGE OPCION:" in t(27, 20, 30))
        self.send(b"1\r")
        self.wait_until(lambda: t(18, 54, 22) == "CUANTO DESEAS APOSTAR:")
        # Ten seconds at a prompt: the process should sleep all that time.
        self.drain(0.5)
        idle_from = cpu_ns(self.proc.pid)
        self.drain(10.0)
        self.idle_cpu_ms = (cpu_ns(self.proc.pid) - idle_from) / 1e6
        self.send(b"3\r")
        self.wait_until(lambda: t(35, 55, 17) == "ELIGE UNA OPCION:")
        self.send(b"2\r")
        self.wait_until(lambda: t(28, 55, 8) == "OTRA VEZ")
        self.send(b"2\r")
        self.wait_until(lambda: "TUS PUNTOS" in t(20, 18, 12))
        self.send(b"x")
        self.wait_until(lambda: t(30, 37, 8) == "PRESIONE")
        self.send(b"x")
        while self.pump(1.0):
            pass
        _, status, self.rusage = os.wait4(self.proc.pid, 0)
        self.status = os.waitstatus_to_exitcode(status)
        self.end = self.chunks[-1][0]

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(max(0.0, end - time.monotonic()))


CLEAR = re.compile(rb"\x1b\[2J|\x1b\[H\x1b\[J|\x1b\[1;1H\x1b\[J|\x1b\[0?J(?=\x1b\[?)")


def report(run):
    m = run.marks
    rows = []

    def duration(name, start, end, nominal):
        measured = (end - start)
        ratio = measured / nominal
        rows.append((f"{name} duration", f"{nominal:.2f} s, ratio in [0.998, 1.005]",
                     f"{measured:.4f} s (ratio {ratio:.4f})", 0.998 <= ratio <= 1.005))

    duration("table banner", m["table3"], m["table7"], 0.4)
    duration("loading bar", m["bar0"], m["bar100"], 5.0)
    duration("title flashes", m["title"], m["menu"], 4.5)
    duration("fanfare", m["stood"], m["banner"], 0.5)
    duration("win banner", m["banner"], m["again"], 3.0)
    duration("falling credits", m["credits"], m["credits_end"], 12.48)
    duration("farewell", m["farewell"], run.end, 29.6)

    total_bytes = sum(len(c[1]) for c in run.chunks)
    total_cells = sum(c[2] for c in run.chunks)
    per_cell = total_bytes / max(1, total_cells)
    rows.append(("bytes per changed cell, whole game", "at most 5",
                 f"{per_cell:.2f} ({total_bytes} bytes, {total_cells} cells)", per_cell <= 5))

    frames = [c for c in run.chunks if m["farewell"] <= c[0] < run.end]
    sizes = sorted(len(c[1]) for c in frames)
    median = sizes[len(sizes) // 2]
    mean_bytes = sum(sizes) / len(sizes)
    mean_cells = sum(c[2] for c in frames) / len(frames)
    rows.append(("bytes per farewell frame", "at most 120 on average",
                 f"mean {mean_bytes:.0f}, median {median}, max {sizes[-1]}, for "
                 f"{mean_cells:.1f} changed cells a frame ({len(frames)} writes)",
                 mean_bytes <= 120))

    clears = [c for c in run.chunks if CLEAR.search(c[1])]
    farewell_clears = [c for c in clears if c in frames]
    rows.append(("full-screen clears", "only where most of the screen changes",
                 f"{len(clears)} in the game, {len(farewell_clears)} in farewell frames",
                 len(farewell_clears) == 0 and all(c[2] >= 1000 or len(c[1]) < 64 for c in clears)))

    rows.append(("CPU waiting at a prompt for 10 s", "under 10 ms",
                 f"{run.idle_cpu_ms:.2f} ms", run.idle_cpu_ms < 10))

    cpu_frames = [c for c in frames if c[3] is not None]
    busy = (cpu_frames[-1][3] - cpu_frames[0][3]) / 1e9 / (cpu_frames[-1][0] - cpu_frames[0][0])
    rows.append(("CPU during the farewell", "under 3% of a core", f"{busy * 100:.2f}%",
                 busy < 0.03))

    rows.append(("start-up to the first frame", "under 30 ms", f"{m['start'] * 1000:.1f} ms",
                 m["start"] < 0.030))
    rows.append(("peak resident memory", "printed", f"{run.rusage.ru_maxrss / 1024:.1f} MiB", True))
    rows.append(("exit status", "0", str(run.status), run.status == 0))
    return rows


def print_table(title, rows):
    """The figures as a Markdown table under `title`; exits 1 when any misses its target."""
    print(f"{title}\n")
    print("| figure | target | measured | holds |")
    print("|---|---|---|---|")
    for name, target, measured, ok in rows:
        print(f"| {name} | {target} | {measured} | {'yes' if ok else 'NO'} |")
    sys.exit(0 if all(r[3] for r in rows) else 1)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/blackjack"
    run = Run(binary)
    run.play()
    if len(sys.argv) > 2:  # the raw recording, for a closer look at the bytes
        with open(sys.argv[2], "wb") as f:
            for now, data, _, _ in run.chunks:
                f.write(b"%.6f %d\n" % (now, len(data)) + data + b"\n")
    run.analyse()
    rows = report(run)
    print_table(f"Benchmark of {binary} on {datetime.date.today()}, {os.cpu_count()} cores", rows)


if __name__ == "__main__":
    main()
