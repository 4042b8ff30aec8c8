# SPDX-License-Identifier: MIT
"""The terminal's side of the game's life in tmux: a window too small pauses the game, the
failure shown at the end stays readable, a wait that cannot go on ends the game cleanly.

Usage: terminal_life_test.py BINARY CASE [HELPER]. HELPER: the preloaded library that makes
allocations fail (no_memory) or the device with a failing wait (wait_error).
"""

import errno
import os
import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from tmux_harness import FAKETIME_LIB, Game, wait_until  # noqa: E402


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def percent(g):
    m = re.match(r"(\d+)% COMPLETADO", g.text_at(18, 27, 16))
    return int(m.group(1)) if m else None


def paused_while_small(binary):
    """Too small during the loading bar: the bar stands still, a key typed blind is dropped."""
    with Game(binary, "paused") as g:
        g.wait(lambda: (percent(g) or 0) >= 8, "the loading bar under way", 20)
        before = percent(g)
        g.resize(80, 24)
        g.wait(lambda: "PEQUE" in g.capture(), "the notice", 5)
        g.type("x")  # would be the key the end of the loading screen waits for
        time.sleep(1.5)  # more than seven steps of the bar
        g.resize(80, 50)
        g.wait(lambda: percent(g) is not None, "the loading screen again", 5)
        after = percent(g)
        check(after - before <= 4, f"the bar went on behind the notice: {before}% then {after}%")
        g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
        time.sleep(0.7)
        check(g.text_at(24, 21, 9) == "PRESIONE ", "a key typed behind the notice was taken")
        g.send("C-c")
        check(g.status(timeout=10) == 130, "Ctrl-C ends the game")


def no_memory(binary, library):
    """No memory for the first card: the message, on standard error once the screen is gone."""
    preload = " ".join(p for p in (FAKETIME_LIB, library) if p)
    with Game(binary, "nomem", env={"LD_PRELOAD": preload}) as g:
        g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
        g.send("x")
        g.wait_text(27, 20, "            ELIGE OPCION:", timeout=20)
        g.type("1")
        g.send("Enter")
        check(g.status(timeout=20) == 0, "the game ends with status 0")
        screen = g.capture()
        check("blackjack: Fallo en la asignacion de memoria" in screen,
              f"the message is not left on the terminal:\n{screen}")
        check(g.stty_restored(), "the terminal settings are restored")


def wait_error(helper):
    """EBADF in the wait: status 1 at once with the reason; EINTR over and over: retried."""
    with Game(helper, "waitfail", faketime=None, args=str(errno.EBADF)) as g:
        check(g.status(timeout=5) == 1, "a persistent wait error ends with status 1")
        screen = g.capture()
        reason = os.strerror(errno.EBADF)
        lines = [line for line in screen.splitlines() if line.startswith("blackjack: ")]
        check(len(lines) == 1 and reason in lines[0], f"one line with the reason:\n{screen}")
        check(g.stty_restored(), "the terminal settings are restored")
    with Game(helper, "waitintr", faketime=None, args=f"{errno.EINTR} 1000") as g:
        check(g.status(timeout=5) == 0, "EINTR is retried and the delay runs out as usual")
        check("blackjack:" not in g.capture(), "nothing is reported for EINTR")


if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    if case == "paused_while_small":
        paused_while_small(binary)
    elif case == "no_memory":
        no_memory(binary, sys.argv[3])
    elif case == "wait_error":
        wait_error(sys.argv[3])
    print(f"{case}: passed")
