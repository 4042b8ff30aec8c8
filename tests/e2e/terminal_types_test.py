# SPDX-License-Identifier: MIT
"""Terminal types the game knows nothing of are refused at once, before anything is sent;
those that cannot move the cursor get the line edition; an unknown option is named.

Usage: terminal_types_test.py BINARY. The game runs on a pseudo-terminal with each TERM;
standard error goes to a pipe so that what reaches the terminal is seen apart.
"""

import os
import pty
import select
import subprocess
import sys
import time

CASES = [
    ("unknown", "desconocido"),               # the generic type
    ("foobar", "desconocido"),
    (None, "TERM no tiene valor"),
    # Repeated with its controls made visible: raw, it would set the terminal's title.
    ("\x1b]0;x\x07", "desconocido: \\e]0;x\\x07"),
]
LINES_ONLY = ["dumb", "lpr", "tty33"]  # no cursor addressing; hard copy; hard copy


def lines_only(binary, term):
    """The game's first line, as plain text on the terminal, and nothing on standard error."""
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    env.update({"LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy", "TERM": term})
    master, slave = pty.openpty()
    p = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=env)
    os.close(slave)
    shown = b""
    end = time.monotonic() + 5
    while b"\n" not in shown and time.monotonic() < end:
        if select.select([master], [], [], 0.1)[0]:
            try:
                data = os.read(master, 4096)
            except OSError:  # the game has ended (refused the type) and closed the terminal
                break
            if not data:
                break
            shown += data
    p.kill()
    _, err = p.communicate()
    os.close(master)
    return shown, err.decode()


def missing_entry(term):
    """Why a type meant for the line edition came out unknown: its terminfo entry is not
    installed (Debian's base system has few; the others are in ncurses-term)."""
    found = subprocess.run(["infocmp", term], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL).returncode == 0
    return "" if found else \
        f" (no terminfo entry {term}: install Debian's ncurses-term, tools/ensure-packages.sh test)"


def run(binary, term):
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    env.update({"LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy"})
    if term is not None:
        env["TERM"] = term
    master, slave = pty.openpty()
    p = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=env)
    os.close(slave)
    try:
        _, err = p.communicate(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        raise AssertionError(f"TERM={term}: the game started")
    shown = b""
    while select.select([master], [], [], 0.05)[0]:
        try:
            data = os.read(master, 4096)
        except OSError:
            break
        if not data:
            break
        shown += data
    os.close(master)
    return p.returncode, err.decode(), shown


def main(binary):
    failures = []
    for term, words in CASES:
        start = time.monotonic()
        status, err, shown = run(binary, term)
        lines = err.splitlines()
        if status != 1:
            failures.append(f"TERM={term}: status {status}, expected 1")
        if len(lines) != 1 or not lines[0].startswith("blackjack: ") or words not in lines[0] or \
                any(ord(ch) < 0x20 for ch in lines[0]):
            failures.append(f"TERM={term}: stderr {err!r}")
        if shown:
            failures.append(f"TERM={term}: sent to the terminal {shown[:60]!r}")
        if time.monotonic() - start > 1:
            failures.append(f"TERM={term}: took {time.monotonic() - start:.1f} s")
    for term in LINES_ONLY:
        shown, err = lines_only(binary, term)
        if shown != b"CARGANDO JUEGO\r\n" or err:
            failures.append(f"TERM={term}: showed {shown[:60]!r}, stderr {err!r}"
                            f"{missing_entry(term)}")
    p = subprocess.run([binary, "--bogus"], capture_output=True, text=True, timeout=5)
    lines = p.stderr.splitlines()
    if p.returncode != 2 or lines[:1] != ["blackjack: opcion desconocida: --bogus"] or \
            len(lines) < 2 or not lines[1].startswith("uso: blackjack") or \
            not all(line.startswith(" " * 15) for line in lines[2:]):
        failures.append(f"--bogus: status {p.returncode}, stderr {p.stderr!r}")
    p = subprocess.run([binary, "--\x1b[2J\r"], capture_output=True, text=True, timeout=5)
    if p.stderr.splitlines()[:1] != ["blackjack: opcion desconocida: --\\e[2J\\x0d"]:
        failures.append(f"an option with controls: stderr {p.stderr!r}")
    if failures:
        raise AssertionError("\n".join(failures))


if __name__ == "__main__":
    main(sys.argv[1])
    print("terminal types: passed")
