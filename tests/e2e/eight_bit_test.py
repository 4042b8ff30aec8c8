# SPDX-License-Identifier: MIT
"""The game under a plain C locale on a pseudo-terminal that plays a terminal of its own kind.

Usage: eight_bit_test.py BINARY CASE. The stand-in terminal counts columns as an 8-bit
terminal does (one per byte) or as a UTF-8 one does, or never answers; it answers cursor
position queries and, like xterm, the device-attributes request of the byte 0x9A (DECID).
Over a slow link the pieces of what it sends may come apart: the Esc of its answer, or of a
paste, ahead of the rest.
"""

import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import fcntl
import time

# A control sequence as a terminal parses it: parameters, intermediate bytes (the "$" of
# DECRQM, which this terminal does not answer), the final byte.
CSI = re.compile(rb"\x1b\[([0-9;?>]*)[ -/]*([@-~])")
DA_ANSWER = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"


def check(cond, message):
    if not cond:
        raise AssertionError(message)


class StandIn:
    """Runs the game on a pty; `kind` is 'bytes', 'utf8' or 'silent'. `late`: the answer to
    the position query is sent in two pieces, its Esc at once and the rest so many seconds
    later."""

    def __init__(self, binary, kind, late=None):
        self.kind = kind
        self.late = late
        self.due = []  # (when, bytes) still to send
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update({"LANG": "C", "TERM": "xterm", "SDL_AUDIODRIVER": "dummy"})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(binary, [binary], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 80, 0, 0))
        self.out = bytearray()
        self.column = 1
        self.pending = b""  # an escape sequence cut by the end of a read

    def answer(self, data):
        os.write(self.fd, data)

    def take(self, data):
        self.out += data
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                m = CSI.match(data, i)
                if m is None:
                    if len(data) - i < 16 and b"\x1b[" == data[i:i + 2]:
                        self.pending = data[i:]
                        return
                    i += 2
                    continue
                params, final = m.group(1), m.group(2)
                if final == b"n" and params == b"6" and self.kind != "silent":
                    report = b"\x1b[1;%dR" % self.column
                    if self.late is None:
                        self.answer(report)
                    else:
                        self.answer(report[:1])
                        self.due.append((time.monotonic() + self.late, report[1:]))
                elif final == b"c" and self.kind != "silent":
                    self.answer(DA_ANSWER)
                elif final in b"HG":
                    self.column = int(params.split(b";")[-1] or b"1") if params else 1
                i = m.end()
                continue
            if b == 0x0D:
                self.column = 1
            elif b == 0x9A and self.kind == "bytes":
                self.answer(DA_ANSWER)  # DECID, as xterm in 8-bit mode takes it
            elif b >= 0x20 and b != 0x7F:
                if self.kind == "utf8":
                    if not 0x80 <= b <= 0xBF:
                        self.column += 1
                elif not 0x80 <= b <= 0x9F:
                    self.column += 1
            i += 1

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            for piece in [d for d in self.due if d[0] <= time.monotonic()]:
                self.due.remove(piece)
                self.answer(piece[1])
            r, _, _ = select.select([self.fd], [], [], 0.005)
            if r:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                self.take(data)

    def wait_for(self, text, seconds):
        end = time.monotonic() + seconds
        while text not in self.out:
            check(time.monotonic() < end, f"{text!r} never shown")
            self.pump(0.05)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def eight_bit(binary):
    """A terminal that shows bytes: stand-ins, never a byte it takes for a control; the
    answers it sends reach the game as no key."""
    t = StandIn(binary, "bytes")
    try:
        t.wait_for(b"PRESIONE CUALQUIER TECLA", 30)
        controls = sorted({b for b in t.out if 0x80 <= b <= 0x9F})
        check(not controls, f"bytes the terminal takes for controls: {[hex(b) for b in controls]}")
        check(b"\x1b(0" in t.out, "the frames are drawn with the line-drawing set")
        shown = len(t.out)
        # Answers and reports a terminal sends by itself, some in pieces: no key among them.
        for piece in (DA_ANSWER[:9], DA_ANSWER[9:], b"\x1b[12;40R", b"\x1b[I", b"\x1b[<0;3;4M",
                      b"\x1b]11;rgb:0000/0000/0000\x07", b"\x1b[200~", b"\x1b[201~"):
            t.answer(piece)
            t.pump(0.03)
        t.pump(0.5)
        # The key press ends the loading screen and the title is drawn: nothing may change.
        check(len(t.out) == shown, "an answer of the terminal was taken for a key: "
              f"{bytes(t.out[shown:shown + 80])!r}")
        t.answer(b"x")
        t.wait_for(b"ELIGE", 10)
    finally:
        t.close()


def utf8(binary):
    """A terminal that shows UTF-8 under a C locale: it gets UTF-8 frames."""
    t = StandIn(binary, "utf8")
    try:
        t.wait_for(b"PRESIONE CUALQUIER TECLA", 30)
        check("╔".encode() in t.out, "the frames are drawn in UTF-8")
    finally:
        t.close()


def silent(binary):
    """A terminal that never answers: the stand-ins, after a short wait only."""
    start = time.monotonic()
    t = StandIn(binary, "silent")
    try:
        t.wait_for(b"\x1b(0", 5)
        check(time.monotonic() - start < 2, "the first frame took too long")
        t.wait_for(b"PRESIONE CUALQUIER TECLA", 30)
        check(not any(0x80 <= b <= 0x9F for b in t.out), "bytes taken for controls were sent")
    finally:
        t.close()


def late_answer(binary):
    """The answer's Esc before the probe's 100 ms are over, the rest after them: past the
    probe's wait (150 ms: a begun answer gets a second wait, and counts) and past the second
    wait too (260 ms: the key decoder's wait then). Either way it is an answer, never keys:
    the loading screen waits for a key."""
    for late in (0.15, 0.26):
        t = StandIn(binary, "utf8", late)
        try:
            t.wait_for(b"PRESIONE CUALQUIER TECLA", 30)
            if late < 0.2:
                check("╔".encode() in t.out, "the answer in time for the second wait: UTF-8 frames")
            shown = len(t.out)
            t.pump(0.5)
            check(len(t.out) == shown, f"{late * 1000:.0f} ms late, the answer was typed: "
                  f"{bytes(t.out[shown:shown + 80])!r}")
            t.answer(b"x")
            t.wait_for(b"ELIGE", 10)
        finally:
            t.close()


def slow_paste(binary):
    """A "1" and Enter pasted at the start menu, the Esc of the paste's mark 30 ms ahead of
    the rest, as over SSH: the bet comes, not "OPCION NO VALIDA"."""
    t = StandIn(binary, "utf8")
    try:
        t.wait_for(b"PRESIONE CUALQUIER TECLA", 30)
        t.answer(b"x")
        t.wait_for(b"ELIGE OPCION", 10)
        shown = len(t.out)
        t.answer(b"\x1b")
        time.sleep(0.03)
        t.answer(b"[200~1\x1b[201~\r")
        t.wait_for(b"CUANTO DESEAS APOSTAR", 10)
        check(b"OPCION NO VALIDA" not in t.out[shown:], "the paste was taken for other keys")
    finally:
        t.close()


CASES = {f.__name__: f for f in (eight_bit, utf8, silent, late_answer, slow_paste)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](binary)
    print(f"{case}: passed")
