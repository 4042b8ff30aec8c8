# SPDX-License-Identifier: MIT
"""Floods of the signals that end the game, on the real binary in tmux: whatever arrives during
the way out, the terminal is given back whole and the game ends by the first signal.

Each case takes the game to a moment and sends one signal kind as fast as a loop can (4,000
kill calls, about as many as a shell's loop sends in a few milliseconds), then expects the
status 128 + the signal (for the mix, any of its signals), the terminal settings (stty -g) as
before, the normal screen, the cursor shown and text after the game in the default colours.

Usage: signal_storm_test.py BINARY MOMENT KIND
       signal_storm_test.py BINARY --series N [JOBS]   every case N times, JOBS side by side
  MOMENT: start_menu, farewell, resize (the window resized as the flood begins), resume (the
  flood while the game is stopped by Ctrl-Z, SIGCONT in the middle of it)
  KIND: INT, TERM, HUP, QUIT, mix
"""

import os
import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from signals_test import Pane, check  # noqa: E402
from tmux_harness import parse_capture  # noqa: E402

FLOOD = 4000
KINDS = {
    "INT": [signal.SIGINT],
    "TERM": [signal.SIGTERM],
    "HUP": [signal.SIGHUP],
    "QUIT": [signal.SIGQUIT],
    "mix": [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT],
}


def flood(pid, kinds, count=FLOOD, midway=None):
    """Sends `count` signals cycling through `kinds`; `midway` runs after the first tenth.
    Returns how many were sent before the process was gone."""
    sent = 0
    try:
        for i in range(count):
            os.kill(pid, kinds[i % len(kinds)])
            sent += 1
            if midway is not None and i == count // 10:
                midway()
    except ProcessLookupError:
        pass
    return sent


def at_the_start_menu(p):
    p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
    p.send("x")
    p.wait_text(27, 20, "            ELIGE OPCION:")


def start_menu(p, kinds):
    at_the_start_menu(p)
    return flood(p.pid, kinds)


def farewell(p, kinds):
    at_the_start_menu(p)
    p.send("2", "Enter")
    p.wait_text(30, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...", timeout=40)
    p.send("x")
    time.sleep(1.0)  # the farewell's animation under way
    return flood(p.pid, kinds)


def resize(p, kinds):
    at_the_start_menu(p)
    p.tmux("resize-window", "-t", "main", "-x", "100", "-y", "60")
    return flood(p.pid, kinds)


def resume(p, kinds):
    at_the_start_menu(p)
    p.kill(signal.SIGTSTP)
    p.wait(lambda: p.state() == "T", "the game to stop")
    return flood(p.pid, kinds, midway=lambda: p.kill(signal.SIGCONT))


MOMENTS = {f.__name__: f for f in (start_menu, farewell, resize, resume)}


def run(binary, moment, kind, tag=""):
    kinds = KINDS[kind]
    p = Pane(binary, f"storm-{moment}-{kind}{tag}")  # a tmux server of its own
    try:
        sent = MOMENTS[moment](p, kinds)
        status = p.status(timeout=20)
        check(status in [128 + s for s in kinds],
              f"status {status}, expected 128 + one of {[int(s) for s in kinds]}")
        check((p.dir / "stty.after").read_text() == (p.dir / "stty.before").read_text(),
              "the terminal settings are not restored")
        p.wait(lambda: "AFTER THE GAME" in p.capture(), "the supervisor's line")
        modes = p.tmux("display-message", "-p", "-t", "main", "#{alternate_on} #{cursor_flag}")
        check(modes.split() == ["0", "1"],
              f"alternate screen and cursor are {modes.strip()!r}, expected '0 1'")
        rows = parse_capture(p.tmux("capture-pane", "-p", "-e", "-N", "-t", "main"), 100)
        text = ["".join(c.ch for c in row) for row in rows]
        y = next(i for i, t in enumerate(text) if "AFTER THE GAME" in t)
        x = text[y].index("AFTER THE GAME")
        colours = {(c.fg, c.bg, c.bold) for c in rows[y][x:x + len("AFTER THE GAME")]}
        check(colours == {(7, 0, False)}, f"text after the game is in the colours {colours}")
        print(f"{moment} {kind}: {sent} signals sent, status {status}, terminal restored")
        return sent
    finally:
        p.close()


def series(binary, repeat, jobs):
    """Every case `repeat` times; prints the runs, the signals sent and the terminals restored."""
    from concurrent.futures import ThreadPoolExecutor
    import traceback
    plan = [(m, k, f"-{i}") for i in range(repeat) for m in MOMENTS for k in KINDS]

    def one(case):
        try:
            return case, run(binary, *case), None
        except Exception:  # noqa: BLE001 - each failure is reported with its case
            return case, 0, traceback.format_exc(limit=2)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(one, plan))
    failed = [r for r in results if r[2]]
    for case, _, failure in failed:
        print(f"FAILED {case}:\n{failure}")
    print(f"storm series: {len(plan)} runs, {sum(r[1] for r in results)} signals sent, "
          f"{len(plan) - len(failed)} terminals restored with the right status")
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[2] == "--series":
        sys.exit(series(sys.argv[1], int(sys.argv[3]),
                        int(sys.argv[4]) if len(sys.argv) > 4 else 8))
    run(sys.argv[1], sys.argv[2], sys.argv[3])
