# SPDX-License-Identifier: MIT
"""The window edition under Xvfb: whole games played with xdotool, every screen the game
stops at compared pixel by pixel with the headless game's raster for the same keys and
calendar second, and the ways out.

Usage: window_test.py BINARY WINDOW_FRAMES CASE. The deal is the one of games_test.py.
"""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from games_test import check, check_fanfare  # noqa: E402
from x_harness import WindowGame, WindowManager, Xvfb  # noqa: E402


def won_with_500(binary, frames, audio):
    """Started with no terminal and no option, as from a desktop menu: the window opens by
    itself. Bet 500, stand on 18, the PC draws to 22: 1500 points, the credits, status 0.
    The tones go to the file `audio`."""
    with Xvfb() as x, WindowGame(x, binary, frames, args=(),
                                 env={"SDL_AUDIODRIVER": "disk",
                                      "SDL_DISKAUDIOFILE": str(audio)}) as g:
        g.find_window()
        check(g.size() == (720, 540), f"the window opens at 720x540, not {g.size()}")
        g.wait_frame("", cursor=False)              # loading done, any key
        g.key("x")
        g.wait_frame("x")                           # the start menu
        g.type("1")
        g.key("Return")
        g.wait_frame("x1\n")                        # the bet
        g.type("3")
        g.key("KP_Enter")
        # The table mid-hand, at the hand menu. The underline cursor blinks while a line is
        # typed: at this one prompt it shows and hides.
        phases = {g.wait_frame("x1\n3\n")}
        deadline = time.monotonic() + 5
        while len(phases) < 2 and time.monotonic() < deadline:
            phases.add(g.wait_frame("x1\n3\n"))
        check(phases == {False, True}, f"the cursor shows and hides: phases seen {phases}")
        g.type("2")
        g.key("Return")
        g.wait_frame("x1\n3\n2\n")                  # won: play again?
        g.type("2")
        g.key("Return")
        g.wait_frame("x1\n3\n2\n2\n", cursor=False)  # the final score
        g.key("x")
        g.wait_frame("x1\n3\n2\n2\nx", cursor=False, timeout=40)  # the credits
        g.key("x", last=True)
        check(g.status(timeout=60) == 0, f"the game ends with status 0: {g.stderr()}")


def game_won_with_500(binary, frames):
    audio = Path(tempfile.mkdtemp(prefix="bj-audio-")) / "tones.raw"
    won_with_500(binary, frames, audio)
    check_fanfare(audio, [1000, 1200, 1400, 1600, 1800])


def blocked_sound(binary, frames):
    """The same game with the tones going into a FIFO whose reader never reads (its buffer
    cut down to a page, so that the fanfare fills it): the audio thread blocks in write(),
    the sound device cannot close, and still the game ends at the credits with status 0."""
    fifo_dir = Path(tempfile.mkdtemp(prefix="bj-fifo-"))
    fifo = fifo_dir / "speaker"
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)  # held open, never read
    try:
        fcntl.fcntl(reader, fcntl.F_SETPIPE_SZ, 4096)
        won_with_500(binary, frames, fifo)
    finally:
        os.close(reader)
        shutil.rmtree(fifo_dir, ignore_errors=True)


def typed_and_resized(binary, frames):
    """A letter the code page has (ñ) and Backspace at a prompt; a wider window letterboxed;
    Ctrl-C in the window ends the game at once with status 0."""
    with Xvfb() as x, WindowGame(x, binary, frames) as g:
        g.find_window()
        g.wait_frame("", cursor=False)
        g.key("space")
        g.wait_frame(" ")
        g.key("ntilde")
        g.wait_frame(" \xa4")                        # ñ is 0xA4 in code page 437
        g.key("BackSpace", "F1")                     # F1: a special key, ignored by the line
        g.wait_frame(" ")
        # Wider than 4:3 (and within the screen, which a screenshot is cut to).
        g.xdotool("windowsize", g.window, "860", "600")
        g.wait_size((860, 600))
        g.wait_frame(" ")                            # the same screen, with black bars
        g.key("ctrl+c", last=True)
        check(g.status(timeout=10) == 0, "Ctrl-C in the window ends with status 0")


def fullscreen(binary, frames):
    """Under a window manager F11 and Alt+Enter each toggle full screen: the picture fills
    the screen's height, black bars at the sides of this 16:9 screen, and comes back at the
    window's size."""
    with Xvfb(size="1280x720x24") as x, WindowManager(x), WindowGame(x, binary, frames) as g:
        g.find_window()
        g.wait_frame("", cursor=False)
        for toggle in ("F11", "alt+Return"):
            g.key(toggle)
            g.wait_size((1280, 720))
            g.wait_frame("", cursor=False)
            g.key(toggle)
            g.wait_size((720, 540))
            g.wait_frame("", cursor=False)
        g.key("ctrl+c", last=True)
        status = g.status(timeout=10)
        check(status == 0, f"Ctrl-C in the window ends with status 0, not {status}: {g.stderr()}")


def closed(binary, frames):
    """Closing the window mid-animation ends the game at once with status 0."""
    with Xvfb() as x, WindowGame(x, binary, frames) as g:
        g.find_window()
        time.sleep(1)                                # in the loading bar
        subprocess.run([frames.replace("window_frames", "window_x11"), "close", g.window],
                       env=g.tool_env, check=True)
        check(g.status(timeout=10) == 0, f"closing the window ends with status 0: {g.stderr()}")


def without_display(binary, frames):
    """No display: --window says so in one line and ends with status 1; without a terminal
    either, the game plays its line edition."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([binary, "--window"], stdin=subprocess.DEVNULL, capture_output=True,
                         env=env, timeout=20)
    err = run.stderr.decode()
    check(run.returncode == 1, f"--window: status {run.returncode}")
    check(err.startswith("blackjack: ") and err.count("\n") == 1 and "pantalla" in err,
          f"--window: one line on stderr, got {err!r}")
    game = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env={**env, "SDL_AUDIODRIVER": "dummy"})
    first = game.stdout.readline()
    game.kill()
    game.communicate()
    check(first == b"CARGANDO JUEGO\n", f"no terminal, no display: the lines, got {first!r}")


CASES = {f.__name__: f for f in (game_won_with_500, blocked_sound, typed_and_resized, fullscreen,
                                  closed, without_display)}

if __name__ == "__main__":
    CASES[sys.argv[3]](sys.argv[1], sys.argv[2])
    print("ok")
