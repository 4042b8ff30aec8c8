# SPDX-License-Identifier: MIT
"""The line edition of the real binary: whole games through pipes and on a dumb terminal, read
line by line against what the game shows, with the calendar clock frozen so that the deal is
known (the player gets the queen of spades and the eight of clubs, the PC the seven of clubs
and the jack of spades; the next card of either side is the five of clubs).

Usage: lines_test.py BINARY CASE.
"""

import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from games_test import check, check_fanfare  # noqa: E402
from tmux_harness import FAKETIME_LIB  # noqa: E402

# As the line edition says them: the game's words with their accents, options key first,
# titles as words, Enter where the screen says any key.
START = ["CARGANDO JUEGO", "100% COMPLETADO", "JUEGO  CARGADO",
         "PRESIONE ENTER PARA COMENZAR...", "BLACK JACK", "1: JUGAR, 2: SALIR", "ELIGE OPCIÓN:"]
TABLE = ["BLACK JACK", "PUNTOS: 1000", "CUÁNTO DESEAS APOSTAR:", "1: 100, 2: 200, 3: 500 puntos"]
DEAL = ["TU JUEGO", "Tu carta: Q de picas", "Suma de cartas: 10", "Tu carta: 8 de tréboles",
        "Suma de cartas: 18", "JUEGO PC", "Carta de la PC: 7 de tréboles", "Suma de cartas: 7",
        "Carta de la PC: J de picas", "Suma de cartas: 17"]
HAND_MENU = ["1: PEDIR OTRA", "2: ASÍ ME QUEDO", "3: SALIR", "ELIGE UNA OPCIÓN:"]
AGAIN = ["1: OTRA VEZ", "2: YA NO", "ELIGE UNA OPCIÓN:"]
CUE = "Pulsa Enter para seguir."
CREDITS = ["Los créditos duran 12 segundos. Ctrl-C termina el juego.",
           "ESTRUCTURAS DE DATOS I", "INGENIERÍA EN SISTEMAS COMPUTACIONALES",
           "VALTORA, VTRA.,27 DE MAYO DEL 2004", "PROYECTO",
           "PROFESOR:FLORIBET QUIRAL SOLBERA", ">INTEGRANTES DEL EQUIPO<",
           "OLMIR BASTERIOS VIRELA...", "TOLBRECHE MAURENT SEVO...", "VELUSKA POLDRISO TEVORIN.",
           "HASTA LA PRÓXIMA!!!", "PRESIONE ENTER PARA SALIR..."]
FAREWELL = ["La despedida dura 30 segundos. Ctrl-C termina el juego."]
# "?" at the hand menu: the table as it stands, the stake among it, the question last.
TABLE_AGAIN = ["BLACK JACK", "TU JUEGO", "Tu carta: Q de picas", "Tu carta: 8 de tréboles",
               "Suma de cartas: 18", "JUEGO PC", "Carta de la PC: 7 de tréboles",
               "Carta de la PC: J de picas", "Suma de cartas: 17", "PUNTOS: 1000",
               "CUÁNTO DESEAS APOSTAR: 500"] + HAND_MENU

# Each game as (answer, the lines heard before the game waits for it), then the lines after
# the last answer (answer None). "?" is no answer: the game waits on for the next one.
WON = [("x", START[:4]),
       ("1", START[4:]),
       ("3", TABLE),
       ("?", DEAL + HAND_MENU),
       ("2", TABLE_AGAIN),
       ("2", ["Carta de la PC: 5 de tréboles", "Suma de cartas: 22", "TU GANAS!!!"] + AGAIN),
       ("?", ["TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", CUE]),
       ("x", ["TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", CUE]),
       ("x", CREDITS),
       (None, FAREWELL)]
REJECTED = ["OPCIÓN NO VÁLIDA"]
LOST = [("x", START[:4]),
        ("abc", START[4:]),
        ("1", (REJECTED + START[-2:]) * 3),
        ("x", TABLE),
        ("1", ["APUESTA NO VÁLIDA"] + TABLE[2:]),
        ("9", DEAL + HAND_MENU),
        ("1", REJECTED + HAND_MENU),
        ("x", ["Tu carta: 5 de tréboles", "Suma de cartas: 23", "LA PC GANA!!!"] + AGAIN),
        ("x", REJECTED + ["TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 900", CUE]),
        ("x", CREDITS),
        (None, FAREWELL)]

# The whole game takes this long at least: loading, title, banner, fanfare and banner, credits
# and farewell.
MIN_SECONDS = 5 + 4.5 + 0.4 + 0.5 + 3 + 12.48 + 29.6 - 1


def heard(game):
    return [line for _, lines in game for line in lines]


def environment(extra):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy", "FAKETIME": "2000-01-01 00:00:00",
                "DONT_FAKE_MONOTONIC": "1", "LD_PRELOAD": FAKETIME_LIB})
    env.update(extra)
    return env


def ascii_stand_ins(lines):
    plain = str.maketrans("éÁÉÍÓÚ", "eAEIOU")
    return [line.translate(plain) for line in lines]


class Reader:
    """Lines as they come from a descriptor, with the time each one came."""

    def __init__(self, fd):
        self.fd, self.buffer, self.lines = fd, b"", []

    def more(self, timeout):
        if not select.select([self.fd], [], [], timeout)[0]:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the pty's other end is gone
            data = b""
        if not data:
            return None
        self.buffer += data
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            self.lines.append(line)
        return True

    def until_count(self, count, timeout=30):
        end = time.monotonic() + timeout
        while len(self.lines) < count:
            left = end - time.monotonic()
            check(left > 0 and self.more(left) is not False,
                  f"waited for line {count}, got {len(self.lines)}: {self.lines[-3:]}")

    def quiet(self, seconds):
        """Nothing more comes for this long: the game waits for its answer."""
        count = len(self.lines)
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0 and self.more(left) is not None:
            pass
        check(len(self.lines) == count and self.buffer == b"",
              f"more came while the game should wait: {self.lines[count:]} {self.buffer!r}")

    def to_end(self, timeout=90):
        end = time.monotonic() + timeout
        while (left := end - time.monotonic()) > 0:
            if self.more(left) is None:
                return
        raise AssertionError("the output never ended")


def compare(got, want):
    for i, (g, w) in enumerate(zip(got, want)):
        check(g == w, f"line {i + 1}: {g!r}, expected {w!r}")
    check(len(got) == len(want), f"{len(got)} lines, expected {len(want)}: {got[len(want):]}")


def through_pipes(binary, game, args, env, typed_ahead):
    """The game with a pipe on each end; the answers all at once, or each after its prompt."""
    audio = Path(tempfile.mkdtemp(prefix="bj-audio-")) / "tones.raw"
    env = environment({**env, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)})
    started = time.monotonic()
    p = subprocess.Popen([binary, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=env)
    out = Reader(p.stdout.fileno())
    if typed_ahead:
        p.stdin.write("".join(answer + "\n" for answer, _ in game if answer is not None).encode())
        p.stdin.close()
    else:
        count = 0
        for answer, lines in game:
            count += len(lines)
            if answer is None:
                break
            out.until_count(count)
            out.quiet(0.3)
            p.stdin.write((answer + "\n").encode())
            p.stdin.flush()
        p.stdin.close()
    out.to_end()
    status = p.wait(timeout=30)
    took = time.monotonic() - started
    err = p.stderr.read().decode()
    check(status == 0, f"status {status}, stderr {err!r}")
    check(err == "", f"stderr {err!r}")
    check(b"\x1b" not in b"".join(out.lines), "an escape sequence in the lines")
    check(took >= MIN_SECONDS, f"the game took {took:.1f} s: its delays did not wait")
    return [line.decode() for line in out.lines], audio


def pipes_typed_ahead(binary):
    """No option: pipes choose the line edition. Every answer written before the game asks;
    UTF-8 lines; the player's fanfare on the speaker."""
    lines, audio = through_pipes(binary, WON, [], {}, typed_ahead=True)
    compare(lines, heard(WON))
    check_fanfare(audio, [1000, 1200, 1400, 1600, 1800])


def pipes_c_locale(binary):
    """--screen-reader under a plain C locale: ASCII stand-ins; each answer after its prompt,
    every rejection heard, a card taken that loses."""
    lines, audio = through_pipes(binary, LOST, ["--screen-reader"], {"LANG": "C"},
                                 typed_ahead=False)
    compare(lines, ascii_stand_ins(heard(LOST)))
    check_fanfare(audio, [1800, 1600, 1400, 1200, 1000])


def pipes_muted(binary):
    """--mute opens no sound device: with the game under way there is no thread but the main
    one (the speaker's opener and SDL's audio thread are the others), and SDL's disk driver
    has made no file for the samples."""
    audio = Path(tempfile.mkdtemp(prefix="bj-audio-")) / "tones.raw"
    env = environment({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)})
    p = subprocess.Popen([binary, "--screen-reader", "--mute"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    try:
        out = Reader(p.stdout.fileno())
        out.until_count(1)  # the speaker, if any, started before the first line
        threads = os.listdir(f"/proc/{p.pid}/task")
        check(len(threads) == 1, f"{len(threads)} threads: a sound device is being opened")
        check(not audio.exists(), "a sound device was opened")
    finally:
        p.kill()
        p.communicate()


class DumbTerminal:
    """The game on a pseudo-terminal as its controlling terminal, TERM=dumb, standard error
    apart in a file. A small job-control shell leads the terminal's session and runs the game
    as its foreground job, as a login shell would: a stop signal to a job without such a
    parent would be discarded."""

    def __init__(self, binary):
        self.err = tempfile.TemporaryFile()
        env = environment({"TERM": "dumb"})
        told, tell = os.pipe()
        go, ready = os.pipe()
        self.leader, self.fd = pty.fork()
        if self.leader == 0:
            try:
                game = os.fork()
                if game == 0:
                    os.setpgid(0, 0)
                    os.read(go, 1)  # until the job is in the foreground
                    os.dup2(self.err.fileno(), 2)
                    os.execve(binary, [binary], env)
                os.setpgid(game, game)
                os.tcsetpgrp(0, game)
                os.write(ready, b"1")
                os.write(tell, str(game).encode())
                while True:
                    _, status = os.waitpid(game, os.WUNTRACED)
                    if os.WIFSIGNALED(status):
                        os._exit(128 + os.WTERMSIG(status))
                    if os.WIFEXITED(status):  # stopped, the test continues it
                        os._exit(os.WEXITSTATUS(status))
            finally:
                os._exit(127)
        os.close(tell)
        self.pid = int(os.read(told, 32))
        os.close(told)
        self.modes = termios.tcgetattr(self.fd)
        self.out = Reader(self.fd)
        self.status = None

    def type(self, text):
        os.write(self.fd, text.encode())

    def wait(self, timeout=30):
        """The game's exit code (128 + n for signal n), through its shell's."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, status = os.waitpid(self.leader, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
            self.out.more(0.05)
        raise AssertionError("the game did not end")

    def state(self):
        return Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()[0]

    def stderr(self):
        self.err.seek(0)
        return self.err.read().decode()

    def lines(self):
        """The lines shown, without the terminal's own echo of Ctrl-Z and Ctrl-C."""
        return [line.decode().rstrip("\r").replace("^Z", "").replace("^C", "")
                for line in self.out.lines]

    def close(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.leader, 0)
        os.close(self.fd)


def dumb_terminal(binary):
    """TERM=dumb: the line edition by itself. The terminal echoes each answer after its prompt
    and its modes are never touched; Ctrl-Z during the loading bar stops the game, and once
    continued it goes on to the end."""
    t = DumbTerminal(binary)
    try:
        want, count = [], 0
        started = time.monotonic()
        t.out.until_count(1)
        t.type("\x1a")  # Ctrl-Z: the terminal sends SIGTSTP
        end = time.monotonic() + 5
        while t.state() != "T":
            check(time.monotonic() < end, "Ctrl-Z did not stop the game")
            time.sleep(0.02)
        time.sleep(1)
        check(t.state() == "T", "the game did not stay stopped")
        os.kill(t.pid, signal.SIGCONT)
        for answer, lines in WON:
            want += lines
            if answer is None:
                break
            count = len(want)
            t.out.until_count(count)
            t.out.quiet(0.3)
            t.type(answer + "\n")
            want.append(answer)  # the terminal's echo of it
        t.wait(90)
        check(t.status == 0, f"status {t.status}, stderr {t.stderr()!r}")
        check(time.monotonic() - started >= MIN_SECONDS + 1, "the stop did not hold the game")
        check(t.stderr() == "", f"stderr {t.stderr()!r}")
        compare(t.lines(), want)
        check(b"\x1b" not in b"".join(t.out.lines), "an escape sequence on the terminal")
        check(termios.tcgetattr(t.fd) == t.modes, "the terminal's modes changed")
    finally:
        t.close()


def dumb_interrupt(binary):
    """Ctrl-C ends the game at once by its signal, and the terminal is as it was."""
    t = DumbTerminal(binary)
    try:
        t.out.until_count(1)
        t.type("\x03")
        status = t.wait(5)
        check(status == 128 + signal.SIGINT, f"status {status}")
        check(termios.tcgetattr(t.fd) == t.modes, "the terminal's modes changed")
        check(t.lines() == ["CARGANDO JUEGO"], f"lines {t.lines()}")
    finally:
        t.close()


CASES = {f.__name__: f for f in (pipes_typed_ahead, pipes_c_locale, pipes_muted, dumb_terminal,
                                  dumb_interrupt)}

if __name__ == "__main__":
    CASES[sys.argv[2]](sys.argv[1])
    print(f"{sys.argv[2]}: passed")
