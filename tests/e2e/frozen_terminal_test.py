# SPDX-License-Identifier: MIT
"""A terminal that stops reading (a frozen terminal emulator): the game's output fills the
pseudo-terminal and its write blocks, and still an ending signal ends it within a second,
by that signal, with the terminal's modes given back.

Usage: frozen_terminal_test.py BINARY SIGNAL (TERM, INT, HUP or QUIT)
"""

import os
import resource
import select
import signal
import struct
import subprocess
import sys
import termios
import fcntl
import time

SIZES = [(80, 50), (81, 50)]


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def read_until(fd, text, seconds):
    out = bytearray()
    end = time.monotonic() + seconds
    while text not in out:
        check(time.monotonic() < end, f"{text!r} never shown")
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            out += os.read(fd, 65536)
    return out


def blocked_in_write(pid):
    """Whether the game sleeps in a write to its terminal: the kernel's wait channel of a
    writer the terminal has no room for."""
    try:
        stat = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        wchan = open(f"/proc/{pid}/wchan").read()
    except OSError:
        return False
    return stat[0] == "S" and wchan in ("wait_woken", "n_tty_write", "tty_write", "file_tty_write")


def main(binary, name):
    sig = getattr(signal, "SIG" + name)
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color", "SDL_AUDIODRIVER": "dummy"})
    fd, terminal = os.openpty()
    set_size(fd, *SIZES[0])
    before = termios.tcgetattr(terminal)

    def in_the_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT's core is not wanted here
        # Run in the background of a shell, this process may have them ignored, and the game
        # keeps a signal ignored as it found it.
        for ignored in (signal.SIGINT, signal.SIGQUIT):
            signal.signal(ignored, signal.SIG_DFL)

    game = subprocess.Popen([binary], stdin=terminal, stdout=terminal, stderr=terminal, env=env,
                            preexec_fn=in_the_terminal)
    pid = game.pid
    os.close(terminal)
    try:
        read_until(fd, b"CARGANDO JUEGO", 20)
        # From here on nobody reads. Each change of size repaints the whole screen, and a few
        # repaints are more than the pseudo-terminal holds.
        deadline = time.monotonic() + 20
        i = 0
        while not blocked_in_write(pid):
            check(time.monotonic() < deadline, "the game never blocked in its write")
            i += 1
            set_size(fd, *SIZES[i % 2])
            time.sleep(0.05)
        time.sleep(0.3)
        check(blocked_in_write(pid), "the game did not stay blocked in its write")
        sent = time.monotonic()
        os.kill(pid, sig)
        try:
            status = game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            status = None
        took = time.monotonic() - sent
        check(status == -sig, f"SIG{name} did not end the game by it within 5 s (status {status})")
        check(took < 1.0, f"SIG{name} took {took:.2f} s to end the game")
        # The modes as the game found them (the master reads the terminal's own).
        after = termios.tcgetattr(fd)
        check(after == before, "the terminal's modes were not given back")
        print(f"SIG{name}: ended in {took * 1000:.0f} ms while blocked, modes given back")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        os.close(fd)

if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
