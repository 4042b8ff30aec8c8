# SPDX-License-Identifier: MIT
"""Signals at random moments on the real binary in tmux: the terminal comes back every time.

SIGINT, SIGTERM and SIGHUP (sent with kill, or Ctrl-C typed) end the game with status
128 + the signal; SIGTSTP (kill, or Ctrl-Z typed) stops it with the terminal given back, and
SIGCONT brings the game back on its screen; SIGWINCH (kill, or the window really resized) is
lived through. After every run the terminal settings, the screen modes and the colours are
what they were before the game.

Usage: signals_test.py BINARY [RUNS] [--seed SEED]
  RUNS defaults to $SIGNAL_RUNS or 40. The seed makes the choices of every run (moments,
  signals, waits): $SIGNAL_SEED, else --seed (the build gives a fixed one), else a new one;
  it is printed first, to repeat a series. $SIGNAL_JOBS sets how many games run side by side.
Inside each pane this same file runs as: signals_test.py --supervise DIR BINARY
"""

import argparse
import os
import random
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from tmux_harness import (BASE_ENV, Session, faketime_env,  # noqa: E402
                          signal_pending, wait_until)

THIS = Path(__file__).resolve()

ENDING = {"INT": signal.SIGINT, "TERM": signal.SIGTERM, "HUP": signal.SIGHUP}


def supervise(directory, binary):
    """The pane's command, in the part of a job-control shell: runs the game as its own
    process group in the terminal's foreground, notes the terminal settings before and after
    and the status as a shell gives it, then stays."""
    d = Path(directory)
    stty = lambda: subprocess.run(["stty", "-g"], capture_output=True, text=True).stdout  # noqa
    (d / "stty.before").write_text(stty())
    # Handing the terminal over and taking it back is done from the background.
    for s in (signal.SIGINT, signal.SIGTSTP, signal.SIGQUIT, signal.SIGTTOU):
        signal.signal(s, signal.SIG_IGN)

    def as_a_job():
        # A group of its own whose parent is in the session: a stop signal then stops it (the
        # kernel drops them for an orphaned group, as the pane's first process would be).
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        for s in (signal.SIGINT, signal.SIGTSTP, signal.SIGQUIT, signal.SIGTTOU):
            signal.signal(s, signal.SIG_DFL)

    # The game's calendar clock is frozen; the supervisor's own sleep must not be.
    env = dict(os.environ)
    env.update(faketime_env("2000-01-01 00:00:00"))
    game = subprocess.Popen([binary], preexec_fn=as_a_job, env=env)
    (d / "pid").write_text(str(game.pid))
    rc = game.wait()  # a stopped game is not an ended one: only its end returns
    os.tcsetpgrp(0, os.getpgrp())
    (d / "stty.after").write_text(stty())
    (d / "status.tmp").write_text(str(128 - rc if rc < 0 else rc))
    os.rename(d / "status.tmp", d / "status")
    sys.stdout.write("AFTER THE GAME\n")
    sys.stdout.flush()
    time.sleep(600)


class Pane(Session):
    """One game under the supervisor in its own tmux pane, 80x50."""

    def __init__(self, binary, name):
        self.dir = Path(tempfile.mkdtemp(prefix=f"bj-sig-{name}-"))
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in BASE_ENV.items())
        command = (f"env {exports} {shlex.quote(sys.executable)} {shlex.quote(str(THIS))} "
                   f"--supervise {shlex.quote(str(self.dir))} {shlex.quote(str(binary))}")
        super().__init__(f"sig-{name}", command)
        pid_file = self.dir / "pid"
        self.pid = int(wait_until(lambda: pid_file.exists() and pid_file.read_text(),
                                  "the game to start", 20, self.capture))

    def state(self):
        try:
            return Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, ProcessLookupError, IndexError):
            return "gone"

    def ended(self):
        return (self.dir / "status").exists()

    def status(self, timeout=20.0):
        self.wait(self.ended, "the end of the game", timeout)
        return int((self.dir / "status").read_text())

    def kill(self, sig):
        os.kill(self.pid, sig)

    def wait_text(self, row, x, text, timeout=40.0):
        return super().wait_text(row, x, text, timeout)

    def close(self):
        super().close()
        shutil.rmtree(self.dir, ignore_errors=True)


# The moments: each takes the game to a point of its life, then waits a random while there.
def loading(p, rng):
    p.wait_text(13, 32, "CARGANDO JUEGO")
    time.sleep(rng.uniform(0, 5.0))


def title(p, rng):
    p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
    p.send("x")
    time.sleep(rng.uniform(0, 4.5))


def start_menu(p, rng):
    p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
    p.send("x")
    p.wait_text(27, 20, "            ELIGE OPCION:")
    if rng.random() < 0.5:
        p.send("-l", "12")  # half a line typed
    time.sleep(rng.uniform(0, 1.0))


def hand(p, rng):
    p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
    p.send("x")
    p.wait_text(27, 20, "            ELIGE OPCION:")
    p.send("1", "Enter")
    p.wait_text(18, 54, "CUANTO DESEAS APOSTAR:")
    p.send("3", "Enter")
    p.wait_text(35, 55, "ELIGE UNA OPCION: ")
    p.send("2", "Enter")  # stand: the PC draws, then the fanfare and the blinking banner
    time.sleep(rng.uniform(0, 4.0))


def to_the_credits(p):
    p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
    p.send("x")
    p.wait_text(27, 20, "            ELIGE OPCION:")
    p.send("2", "Enter")


def credits(p, rng):
    to_the_credits(p)
    time.sleep(rng.uniform(0, 12.0))


def farewell(p, rng):
    to_the_credits(p)
    p.wait_text(30, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...", timeout=30)
    p.send("x")
    time.sleep(rng.uniform(0, 5.0))


MOMENTS = {f.__name__: f for f in (loading, title, start_menu, hand, credits, farewell)}
KINDS = ("INT", "TERM", "HUP", "TSTP", "WINCH")


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def shows_the_game(p):
    return p.modes().split()[0] == "1" and len(p.capture().replace(" ", "").strip()) > 20


def one_run(binary, i, moment, kind, seed, baseline):
    """Returns (description, signals sent, failure or None)."""
    rng = random.Random(seed)
    typed = rng.random() < 0.5 and kind in ("INT", "TSTP")
    sent = []
    what = f"run {i}: {kind}{' typed' if typed else ''} during {moment} (seed {seed})"
    p = Pane(binary, f"{i}")
    try:
        MOMENTS[moment](p, rng)
        check(not p.ended(), "the game ended before the signal")
        ending = kind
        if kind == "TSTP":
            p.send("C-z") if typed else p.kill(signal.SIGTSTP)
            sent.append("TSTP")
            p.wait(lambda: p.state() == "T", "the game to stop")
            check(p.tty_settings() == (p.dir / "stty.before").read_text(),
                  "stopped, the terminal settings are not given back")
            check(p.modes() == baseline, f"stopped, the screen modes are {p.modes()!r}, "
                                         f"expected {baseline!r}")
            time.sleep(rng.uniform(0, 1.0))
            p.kill(signal.SIGCONT)
            sent.append("CONT")
            p.wait(lambda: p.state() not in ("T", "gone"), "the game to run again")
            p.wait(lambda: shows_the_game(p), "the game's screen back after SIGCONT")
            ending = rng.choice(list(ENDING))
        elif kind == "WINCH":
            if rng.random() < 0.5:
                p.kill(signal.SIGWINCH)
            else:
                p.tmux("resize-window", "-t", "main", "-x", "100", "-y", "60")
                time.sleep(rng.uniform(0, 0.5))
                p.tmux("resize-window", "-t", "main", "-x", "80", "-y", "50")
            sent.append("WINCH")
            p.wait(lambda: not signal_pending(p.pid, signal.SIGWINCH), "SIGWINCH delivered")
            p.wait(lambda: shows_the_game(p), "the game's screen after SIGWINCH")
            check(not p.ended(), "SIGWINCH ended the game")
            ending = rng.choice(list(ENDING))
        if ending == "INT" and typed:
            p.send("C-c")
        elif not p.ended():
            p.kill(ENDING[ending])
        sent.append(ending)
        status = p.status()
        check(status == 128 + ENDING[ending], f"status {status}, expected {128 + ENDING[ending]}")
        check((p.dir / "stty.after").read_text() == (p.dir / "stty.before").read_text(),
              "the terminal settings are not restored")
        p.wait(lambda: "AFTER THE GAME" in p.capture(), "the supervisor's line")
        check(p.modes() == baseline, f"the screen modes are {p.modes()!r}, expected {baseline!r}")
        rows = p.cells()
        text = ["".join(c.ch for c in row) for row in rows]
        y = next(i for i, t in enumerate(text) if "AFTER THE GAME" in t)
        x = text[y].index("AFTER THE GAME")
        colours = {(c.fg, c.bg, c.bold) for c in rows[y][x:x + len("AFTER THE GAME")]}
        check(colours == {(7, 0, False)},
              f"text after the game is not in the default colours: {colours}")
        return what, sent, None
    except Exception:  # noqa: BLE001 - every failure of a run is reported with its run
        return what, sent, traceback.format_exc(limit=3)
    finally:
        p.close()


def main(binary, runs, seed):
    jobs = int(os.environ.get("SIGNAL_JOBS", max(4, min(12, 2 * (os.cpu_count() or 2)))))
    rng = random.Random(seed)

    # The modes of a pane whose program changed nothing, for comparison.
    p = Pane("/bin/true", "baseline")
    try:
        p.wait(lambda: "AFTER THE GAME" in p.capture(), "the baseline pane")
        baseline = p.modes()
    finally:
        p.close()

    # Every kind at every moment, in turn, so that even a short series covers them all.
    combos = [(m, k) for m in MOMENTS for k in KINDS]
    rng.shuffle(combos)
    plan = [(i, *combos[i % len(combos)], rng.randrange(1 << 30)) for i in range(runs)]
    print(f"signals: {runs} runs, {jobs} at a time, seed {seed} (SIGNAL_SEED={seed} repeats "
          "the choices)", flush=True)
    start = time.monotonic()
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda r: one_run(binary, *r, baseline), plan))
    failed = 0
    signals_sent = {}
    for what, sent, failure in results:
        for s in sent:
            signals_sent[s] = signals_sent.get(s, 0) + 1
        print(f"{what}: {' '.join(sent)}: {'FAILED' if failure else 'ok'}")
        if failure:
            failed += 1
            print(failure)
    total = sum(signals_sent.values())
    tally = ", ".join(f"{k} {v}" for k, v in sorted(signals_sent.items()))
    print(f"signals: {total} sent ({tally}) in {time.monotonic() - start:.0f} s")
    print(f"{runs - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--supervise":
        supervise(sys.argv[2], sys.argv[3])
    else:
        parser = argparse.ArgumentParser(description="Signals at random moments of many games.")
        parser.add_argument("binary")
        parser.add_argument("runs", nargs="?", type=int,
                            default=int(os.environ.get("SIGNAL_RUNS", 40)))
        parser.add_argument("--seed", type=int)
        a = parser.parse_args()
        seed = os.environ.get("SIGNAL_SEED") or a.seed
        seed = int(seed) if seed is not None else time.time_ns() % 1_000_000
        sys.exit(main(a.binary, a.runs, seed))
