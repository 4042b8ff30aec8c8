#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays one scripted game of the real binary in an 80x50 pseudo-terminal, records every byte
it writes with its time, and prints what a player would feel: animation timing, output size
(against the least bytes that could show the same screens), idle and busy CPU, start-up time
and memory.

Usage: bench.py [--synchronized] [BINARY [RECORDING]]. The pseudo-terminal answers the
game's questions at start as pyte's terminal would (its cursor position; no synchronized
output), or with --synchronized as a terminal that has synchronized output."""

import curses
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
    character drawn) and SU/SD (scroll the region up or down). `answer`: where its answers
    to the game's questions go (none while a recording is replayed)."""

    last = " "
    answer = None

    def write_process_input(self, data):
        if self.answer:
            self.answer(data.encode())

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


# DECRQM, the question whether the terminal has a private mode: pyte takes its "$" for the
# sequence's end and draws the "p", so the bench answers it before pyte sees it.
MODE_QUERY = re.compile(rb"\x1b\[\?([0-9]+)\$p")


class Bound:
    """The least bytes that change a screen into the next, as this bench counts them: for
    every frame, the UTF-8 bytes of the cells that change; for every gap between them the
    cheapest cursor move (the cells between sent again, CR, LF, BS, the counted and absolute
    moves of the terminal's description); the SGR changes, each as one sequence; runs sent
    as a repeat (REP) and blanks erased (ECH, EL) where the description has them; the cursor
    shown or hidden where that changes, and at its place where it shows. The cursor after the
    last column is taken as unknown, as terminals differ there (terminfo's xenl): only an
    absolute move leaves it. A search over the ways of sending each run, in the order of the
    changed cells (see frame), not a proof that no shorter stream exists."""

    def __init__(self, term):
        curses.setupterm(term)  # the description only: nothing is sent
        self.caps = {n: curses.tigetstr(n) for n in (
            "cup", "home", "cr", "cuf1", "cub1", "cuu1", "cud1", "cuf", "cub", "cuu", "cud",
            "hpa", "vpa", "ech", "el", "rep")}
        self.filled = {}
        self.pen = None      # (fg, bg, bold) of the bound's own encoding, None where unknown
        self.at = None       # (row, col) of its cursor, None where unknown
        self.hidden = False  # the cursor as the last frame left it

    def size(self, name, *params):
        """The length of a capability filled in, None where the terminal has none."""
        key = (name, params)
        if key not in self.filled:
            cap = self.caps.get(name)
            self.filled[key] = None if not cap else len(curses.tparm(cap, *params) if params else cap)
        return self.filled[key]

    def _least(self, *options):
        options = [o for o in options if o is not None]
        return min(options) if options else None

    def vertical(self, r0, r1):
        if r0 == r1:
            return 0
        d = abs(r1 - r0)
        one = self.size("cud1" if r1 > r0 else "cuu1")
        return self._least(self.size("cud" if r1 > r0 else "cuu", d), self.size("vpa", r1),
                           one * d if one else None)

    def horizontal(self, c0, c1):
        if c0 == c1:
            return 0
        d = abs(c1 - c0)
        one = self.size("cuf1" if c1 > c0 else "cub1")
        best = self._least(self.size("cuf" if c1 > c0 else "cub", d), self.size("hpa", c1),
                           one * d if one else None)
        cr = self.size("cr")
        if cr and c1 < c0:
            rest = 0 if c1 == 0 else self.horizontal(0, c1)
            if rest is not None:
                best = self._least(best, cr + rest)
        return best

    def move(self, at, to):
        if at == to:
            return 0
        options = [self.size("cup", to[0], to[1])]
        if at is not None:
            v, h = self.vertical(at[0], to[0]), self.horizontal(at[1], to[1])
            if v is not None and h is not None:
                options.append(v + h)
        home = self.size("home")
        if home:
            v, h = self.vertical(0, to[0]), self.horizontal(0, to[1])
            if v is not None and h is not None:
                options.append(home + v + h)
        return self._least(*options)

    @staticmethod
    def colour(value, base):
        """The SGR parameters of pyte's colour: a name of the eight or the bright eight, or
        the hex of a 256-colour index."""
        if value == "default":
            return str(base + 9)
        if value in NAMES:
            return str(base + NAMES.index(value))
        if value.startswith("bright") and value[6:] in NAMES:
            return str(base + 60 + NAMES.index(value[6:]))
        return f"{base + 8};5;{CUBE.get(value, 255)}"

    def sgr(self, pen, want):
        """The bytes of the one SGR sequence that takes the pen to `want`."""
        if pen == want:
            return 0
        fg, bg, bold = want
        full = ["0"] + ([self.colour(fg, 30)] if fg != "default" else []) + \
            ([self.colour(bg, 40)] if bg != "default" else []) + (["1"] if bold else [])
        options = [3 + len(";".join(full)) - (1 if len(full) == 1 else 0)]
        if pen is not None:
            part = ([self.colour(fg, 30)] if fg != pen[0] else []) + \
                ([self.colour(bg, 40)] if bg != pen[1] else []) + \
                (["1" if bold else "22"] if bold != pen[2] else [])
            options.append(3 + len(";".join(part)))
        return min(options)

    def wanted(self, cell, pen):
        """The pen a cell needs: a blank keeps the pen's foreground and bold."""
        if len(cell) == 2:
            return (pen[0] if pen else "default", cell[1], pen[2] if pen else False)
        return (cell[1], cell[2], cell[3])

    def text(self, cell, n):
        """A run of n cells of the same look, as text or a repeat."""
        glyph = len(cell[0].encode()) if cell[0] else 1
        plain = glyph * n
        if n > 1 and self.caps["rep"]:
            rep = self.size("rep", ord("x"), n) - 1 + glyph
            return min(plain, rep)
        return plain

    def frame(self, before, after, cursor_before, cursor_after):
        """The bound's bytes for one frame; the cursors as (col, row, hidden). Each way of
        sending each run is tried, and the cheapest of every cursor place and pen it leaves
        is kept, changed cell by changed cell, row by row."""
        cols = len(after[0])
        states = {(self.at, self.pen): 0}  # (cursor, pen) -> the least bytes to reach it
        for y, (old, new) in enumerate(zip(before, after)):
            changed = [x for x in range(cols) if old[x] != new[x]]
            if not changed:
                continue
            # by_next[i]: the states from which the changed cells from changed[i] on are to go.
            by_next = [dict() for _ in range(len(changed) + 1)]
            by_next[0] = states
            for i, x in enumerate(changed):
                if not by_next[i]:
                    continue
                cell = new[x]
                # The run of this look, through the last changed cell in it; the cells of the
                # same look that stay are taken in where a repeat covers them.
                end = x
                while end + 1 < cols and new[end + 1] == cell:
                    end += 1
                e = min(end, changed[-1])
                while old[e] == new[e]:
                    e -= 1
                stop = x
                while stop < e and old[stop + 1] != new[stop + 1]:
                    stop += 1
                for (at, pen), so_far in by_next[i].items():
                    reach, pen = self.gap(new, y, at, x, pen)
                    want = self.wanted(cell, pen)
                    first = so_far + reach + self.sgr(pen, want)
                    options = [(self.text(cell, e - x + 1), e, e + 1),
                               (self.text(cell, stop - x + 1), stop, stop + 1)]
                    if len(cell) == 2:
                        ech = self.size("ech", e - x + 1)
                        if ech:
                            options.append((ech, e, x))
                        if end == cols - 1 and self.size("el"):
                            options.append((self.size("el"), cols - 1, x))
                    for cost, through, col in options:
                        j = next((k for k in range(i, len(changed)) if changed[k] > through),
                                 len(changed))
                        key = ((y, col) if col < cols else None, want)
                        total = first + cost
                        if total < by_next[j].get(key, total + 1):
                            by_next[j][key] = total
            states = by_next[len(changed)]
        col, row, hidden = cursor_after
        best = None
        for (at, pen), cost in states.items():
            if not hidden:
                cost += self.move(at, (row, col))
                at = (row, col)
            if best is None or cost < best[0]:
                best = (cost, at, pen)
        total, self.at, self.pen = best
        if hidden != self.hidden:
            total += 6  # Esc [ ? 25 l or h
            self.hidden = hidden
        return total

    def gap(self, new, y, at, nxt, pen):
        """From `at` to column `nxt` of row `y`: the move, or the cells between sent again
        (their colours included) where that is shorter; and the pen after."""
        moved = self.move(at, (y, nxt))
        if at is None or at[0] != y or at[1] > nxt:
            return moved, pen
        cost, p, x = 0, pen, at[1]
        while x < nxt:
            cell = new[x]
            n = 1
            while x + n < nxt and new[x + n] == cell:
                n += 1
            want = self.wanted(cell, p)
            cost += self.sgr(p, want) + self.text(cell, n)
            p = want
            x += n
            if cost >= moved:
                return moved, pen
        return cost, p


NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
CUBE = {}
for _index, _hex in enumerate(pyte.graphics.FG_BG_256):
    if _index >= 16:
        CUBE.setdefault(_hex, _index)


def cpu_ns(pid):
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return None


class Run:
    def __init__(self, binary, synchronized=False):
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
        self.screen.answer = lambda data: os.write(self.fd, data)
        self.stream = Stream(self.screen)
        # DECRQM's answer for synchronized output (2: the mode is known and reset; 0: not
        # recognized, pyte's case).
        self.mode_answer = b"\x1b[?2026;%d$y" % (2 if synchronized else 0)
        self.chunks = []      # (time, bytes, changed cells, cpu ns, bound bytes)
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
        self.chunks.append((time.monotonic() - self.t0, data, 0, cpu_ns(self.proc.pid), 0))
        self.feed(data, live=True)
        return True

    def feed(self, data, live):
        """Gives `data` to pyte; a question of a mode is answered (live) and kept from it."""
        at = 0
        for m in MODE_QUERY.finditer(data):
            self.stream.feed(data[at:m.start()])
            if live and m.group(1) == b"2026":
                os.write(self.fd, self.mode_answer)
            at = m.end()
        self.stream.feed(data[at:])

    def cursor(self):
        c = self.screen.cursor
        return (c.x, c.y, c.hidden)

    def analyse(self):
        """Replays the recording on a fresh screen: changed cells and the bound per write,
        and the marks."""
        self.screen = Screen(COLS, ROWS)
        self.stream = Stream(self.screen)
        self.marks = {}
        bound = Bound("xterm-256color")
        replayed = []
        for now, data, _, cpu, _ in self.chunks:
            before, cursor_before = self.snapshot(), self.cursor()
            self.feed(data, live=False)
            after = self.snapshot()
            changed = sum(1 for y in range(ROWS) for x in range(COLS) if before[y][x] != after[y][x])
            least = bound.frame(before, after, cursor_before, self.cursor())
            replayed.append((now, data, changed, cpu, least))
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
    least = sum(c[4] for c in run.chunks)
    ratio = total_bytes / max(1, least)
    wrapped = sum(c[1].count(b"\x1b[?2026h") for c in run.chunks)
    rows.append(("bytes against the least that show the same screens", "ratio at most 1.03",
                 f"{ratio:.4f} ({total_bytes} against {least} bytes; {wrapped} frames of "
                 f"{len(run.chunks)} writes in synchronized output)", ratio <= 1.03))

    frames = [c for c in run.chunks if m["farewell"] <= c[0] < run.end]
    sizes = sorted(len(c[1]) for c in frames)
    median = sizes[len(sizes) // 2]
    mean_bytes = sum(sizes) / len(sizes)
    mean_cells = sum(c[2] for c in frames) / len(frames)
    mean_least = sum(c[4] for c in frames) / len(frames)
    rows.append(("bytes per farewell frame", "at most 100 on average",
                 f"mean {mean_bytes:.1f} (least {mean_least:.1f}), median {median}, max "
                 f"{sizes[-1]}, for {mean_cells:.1f} changed cells a frame ({len(frames)} writes)",
                 mean_bytes <= 100))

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
    args = [a for a in sys.argv[1:] if a != "--synchronized"]
    binary = args[0] if args else "build/blackjack"
    run = Run(binary, synchronized="--synchronized" in sys.argv[1:])
    run.play()
    if len(args) > 1:  # the raw recording, for a closer look at the bytes
        with open(args[1], "wb") as f:
            for now, data, *_ in run.chunks:
                f.write(b"%.6f %d\n" % (now, len(data)) + data + b"\n")
    run.analyse()
    rows = report(run)
    print_table(f"Benchmark of {binary} on {datetime.date.today()}, {os.cpu_count()} cores", rows)


if __name__ == "__main__":
    main()
