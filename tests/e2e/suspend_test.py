# SPDX-License-Identifier: MIT
"""Ctrl-Z, then one `fg`, brings the game back with its whole screen, however it was started.

Usage: suspend_test.py BINARY HOW. HOW: direct, sh_c, bash_c, make, screen, or another_game
(a second game in the terminal while the first is stopped). An interactive
bash in a tmux pane runs the game as a job (under `sh -c`, `bash -c` or make it is a child of
the wrapper, which stops with it; screen: `sh -c` in a bash inside GNU screen); three times
Ctrl-Z, the prompt, `fg`, and the screen as it was with the game running, not stopped.
"""

import os
import shlex
import signal
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from tmux_harness import BASE_ENV, Session, faketime_env, wait_until  # noqa: E402


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def state(pid):
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


def game_pid(binary, root, besides=()):
    """The game's process among the descendants of `root` (other tests run the same binary),
    other than those `besides`."""
    parents = {}
    for p in Path("/proc").iterdir():
        if p.name.isdigit():
            try:
                parents[int(p.name)] = int((p / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError):
                pass
    for pid in parents:
        up = pid
        while up in parents and up != root and up > 1:
            up = parents[up]
        if up == root and pid != root and pid not in besides:
            try:
                if (Path(f"/proc/{pid}") / "exe").resolve() == Path(binary):
                    return pid
            except OSError:
                pass
    return None


def exports():
    env = dict(BASE_ENV)
    env.update(faketime_env("2000-01-01 00:00:00"))
    return " ".join(f"{k}={shlex.quote(v)}" for k, v in env.items())


def interactive_bash(work):
    rc = work / "rc"
    rc.write_text("PS1='$ '\nset +o history\n")
    return f"bash --rcfile {rc} -i"


def clear(s):
    s.type("clear")
    s.send("Enter")
    s.wait(lambda: s.capture().strip() == "$", "a clear screen", 5)


def another_game(binary):
    """The game stopped by Ctrl-Z gives the terminal's lock up with its modes: a second game
    plays in the same terminal meanwhile. `fg` while that one still holds the terminal
    (stopped by SIGSTOP, which it cannot see) says so in one line and leaves the first
    stopped; once the second is gone, `fg` brings the first back with its whole screen."""
    binary = str(Path(binary).resolve())
    work = Path(tempfile.mkdtemp(prefix="bj-suspend-another-"))
    game = shlex.quote(binary)
    with Session("suspend-another", f"env {exports()} {interactive_bash(work)}") as s:
        s.wait(lambda: "$" in s.capture(), "the prompt")
        s.type(game)
        s.send("Enter")
        first = wait_until(lambda: game_pid(binary, s.pane_pid()), "the first game", 10, s.capture)
        s.wait(lambda: "PRESIONE CUALQUIER TECLA" in s.capture(), "the loading screen", 30)
        before = s.capture()
        s.send("C-z")
        wait_until(lambda: state(first) == "T", "the first game stopped", 5, s.capture)
        time.sleep(0.2)
        clear(s)
        s.type(game)
        s.send("Enter")
        second = wait_until(lambda: game_pid(binary, s.pane_pid(), besides=(first,)), "the second game",
                            10, s.capture)
        s.wait(lambda: "CARGANDO JUEGO" in s.capture(), "the second game's loading screen", 10)
        os.kill(second, signal.SIGSTOP)
        wait_until(lambda: state(second) == "T", "the second game stopped", 5, s.capture)
        time.sleep(0.2)
        clear(s)
        s.type("fg %1")
        s.send("Enter")
        s.wait(lambda: "blackjack: otro juego ya esta usando este terminal" in s.capture(),
               "the first game saying the terminal is taken", 5)
        wait_until(lambda: state(first) == "T", "the first game stopped again", 5, s.capture)
        os.kill(second, signal.SIGKILL)
        wait_until(lambda: state(second) is None, "the second game gone", 5, s.capture)
        s.send("Enter")  # the shell tells of the killed job before its next prompt
        s.wait(lambda: "Killed" in s.capture(), "the shell's note of the killed game", 5)
        clear(s)
        s.type("fg %1")
        s.send("Enter")
        s.wait(lambda: s.capture() == before, "the first game's screen again", 5)
        s.send("C-c")
        wait_until(lambda: state(first) is None or state(first) == "Z", "the end of the game", 10,
                   s.capture)


def main(binary, how):
    if how == "another_game":
        return another_game(binary)
    binary = str(Path(binary).resolve())
    work = Path(tempfile.mkdtemp(prefix=f"bj-suspend-{how}-"))
    exports_ = exports()
    game = shlex.quote(binary)
    (work / "Makefile").write_text(f"play:\n\t{game}\n")
    # A command after the game keeps each shell from replacing itself with it.
    command = {
        "direct": game,
        "sh_c": f"sh -c '{game}; true'",
        "bash_c": f"bash -c '{game}; true'",
        "make": f"make -s -C {shlex.quote(str(work))} play",
        "screen": f"sh -c '{game}; true'",
    }[how]
    shell = interactive_bash(work)
    if how == "screen":  # the shell in a window of GNU screen, itself in the pane
        shell = f"screen -q -c /dev/null {shell}"
    with Session(f"suspend-{how}", f"env {exports_} {shell}") as s:
        s.wait(lambda: "$" in s.capture(), "the prompt")
        s.type(f"cd {shlex.quote(str(work))} && {command}")
        s.send("Enter")
        pid = wait_until(lambda: game_pid(binary, s.pane_pid()), "the game", 10, s.capture)
        s.wait(lambda: "PRESIONE CUALQUIER TECLA" in s.capture(), "the loading screen", 30)
        before = s.capture()
        for attempt in range(3):
            s.send("C-z")
            # The shell's "Stopped" and prompt may go to the game's screen just before the
            # game leaves it: the stopped game tells instead.
            wait_until(lambda: state(pid) == "T", f"try {attempt + 1}: the game stopped",
                       5, s.capture)
            time.sleep(0.2)
            s.type("clear")
            s.send("Enter")
            s.wait(lambda: s.capture().strip() == "$", "a clear screen", 5)
            s.type("fg")
            s.send("Enter")
            s.wait(lambda: s.capture() == before, f"try {attempt + 1}: the game's screen again", 5)
            time.sleep(0.3)
            check(state(pid) not in ("T", None), f"try {attempt + 1}: the game is stopped again")
        s.send("C-c")
        wait_until(lambda: state(pid) is None or state(pid) == "Z", "the end of the game", 10,
                   s.capture)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print(f"{sys.argv[2]}: passed")
