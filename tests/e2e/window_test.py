# SPDX-License-Identifier: MIT
"""The window edition under Xvfb: whole games played with xdotool, every screen the game
stops at compared pixel by pixel with the headless game's raster for the same keys and
calendar second, and the ways out: a closed window, a lost connection, displays it cannot use,
a terminal on one side. Full screen with a window manager and without; no sound card.

Usage: window_test.py BINARY WINDOW_FRAMES CASE. The deal is the one of games_test.py.
"""

import fcntl
import os
import select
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


def icon_and_sound_key(binary, frames):
    """The window's icon (_NET_WM_ICON) is the desktop's 72x72 icon, pixel for pixel. Started
    with --mute the title says the sound is off and no sound device is open (SDL's disk
    driver would have made its file); F2 turns it on, opening the device, and off again,
    and no F2 reaches the game: the loading screen's "any key" still waits."""
    png = Path(binary).parent / "data" / "icons" / "72x72" / "blackjack.png"
    rgba = subprocess.run(["convert", str(png), "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    audio = Path(tempfile.mkdtemp(prefix="bj-audio-")) / "tones.raw"
    with Xvfb() as x, WindowGame(x, binary, frames, args=("--window", "--mute"),
                                 env={"SDL_AUDIODRIVER": "disk",
                                      "SDL_DISKAUDIOFILE": str(audio)}) as g:
        g.find_window(title="BLACK JACK (sin sonido)")
        out = subprocess.run(["xprop", "-id", g.window, "-notype", "32c", "_NET_WM_ICON"],
                             env=g.tool_env, capture_output=True, text=True, check=True).stdout
        check("=" in out, f"the window has no _NET_WM_ICON: {out!r}")
        values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
        check(values[:2] == [72, 72], f"the icon is {values[:2]}, not 72x72")
        argb = values[2:2 + 72 * 72]
        shown = bytes(b for p in argb for b in ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24))
        check(shown == rgba, "the window's icon differs from the desktop's")
        g.wait_frame("", cursor=False)
        check(not audio.exists(), "a sound device was opened while the sound was off")
        for title in ("BLACK JACK", "BLACK JACK (sin sonido)", "BLACK JACK"):
            g.key("F2")
            g.wait_title(title)
        end = time.monotonic() + 10
        while not audio.exists() and time.monotonic() < end:
            time.sleep(0.05)
        check(audio.exists(), "the sound turned on opened no sound device")
        g.wait_frame("", cursor=False)              # still the loading screen
        g.key("x")
        g.wait_frame("x")                           # the start menu, on the next key
        g.key("ctrl+c", last=True)
        check(g.status(timeout=10) == 0, f"Ctrl-C ends with status 0: {g.stderr()}")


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


def ended_alone(g, what, within=1.0):
    """The game ends by itself within `within` seconds with status 1 and one line; what it
    says."""
    start = time.monotonic()
    try:
        status = g.proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{what}: the game is still running 10 s later") from None
    took = time.monotonic() - start
    err = g.stderr()
    check(status == 1, f"{what}: status {status}, stderr {err!r}")
    check(took < within, f"{what}: the game took {took:.2f} s to end")
    check(err.startswith("blackjack: ") and err.count("\n") == 1, f"{what}: stderr {err!r}")
    return err


def connection_lost(binary, frames):
    """The game's connection to the X server cut (xdotool windowkill, as xkill does), or the
    server killed, during the loading bar or at a key wait, with a window manager and
    without: each time the game ends within a second, status 1, one line. Xlib's own way
    out exits through the game's clean-up, which closes the window on the dead connection,
    and SDL then waits for the server for ever, a core at full load."""
    for cut in ("windowkill", "server"):
        for moment in ("loading", "key"):
            for managed in (False, True):
                what = f"{cut} at the {moment}{' under a window manager' if managed else ''}"
                x = Xvfb()
                wm = WindowManager(x) if managed else None
                try:
                    with WindowGame(x, binary, frames) as g:
                        g.find_window()
                        if moment == "loading":
                            time.sleep(0.5)
                        else:
                            g.wait_frame("", cursor=False)
                        check(g.proc.poll() is None, f"{what}: the game ended early: {g.stderr()}")
                        if cut == "windowkill":
                            g.xdotool("windowkill", g.window)
                        else:
                            x.proc.kill()
                        err = ended_alone(g, what)
                        check("pantalla" in err, f"{what}: {err!r}")
                finally:
                    if wm is not None and wm.proc.poll() is None:
                        wm.proc.kill()
                    if x.proc.poll() is None:
                        x.close()


def display_unserved(binary, frames):
    """A display nobody serves, one whose server refuses the game (no cookie, as under su),
    a Wayland display no compositor serves: with --window and with no option and no
    terminal (the desktop menu's way), one line and status 1, never SDL's offscreen window
    that nobody sees and that waits for keys for ever."""
    taken = {int(p.name[1:]) for p in Path("/tmp/.X11-unix").glob("X*") if p.name[1:].isdigit()}
    unserved = ":" + str(next(n for n in range(79, 200) if n not in taken))
    runtime = tempfile.mkdtemp(prefix="bj-runtime-")
    with Xvfb(strict=True) as strict:
        places = [
            ("a display nobody serves", {"DISPLAY": unserved}),
            ("a server that refuses the game", {"DISPLAY": strict.display, "XAUTHORITY": "/nonexistent"}),
            ("a Wayland display nobody serves", {"WAYLAND_DISPLAY": "bj-none", "XDG_RUNTIME_DIR": runtime}),
            ("a Wayland display, no runtime folder", {"WAYLAND_DISPLAY": "bj-none"}),
            ("both, neither served", {"DISPLAY": unserved, "WAYLAND_DISPLAY": "bj-none",
                                      "XDG_RUNTIME_DIR": runtime}),
            # An empty driver is no choice of the player's, and the message names none.
            ("a display nobody serves, SDL_VIDEODRIVER empty", {"DISPLAY": unserved, "SDL_VIDEODRIVER": ""}),
            ("a display name with controls", {"DISPLAY": unserved + "\x1b]0;x\x07"}),
        ]
        for what, names in places:
            for args in (["--window"], []):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER")}
                env.update(names, SDL_AUDIODRIVER="dummy")
                label = f"{what}, {args or 'no option'}"
                try:
                    run = subprocess.run([binary, *args], stdin=subprocess.DEVNULL, capture_output=True,
                                         env=env, timeout=10, start_new_session=True)
                except subprocess.TimeoutExpired:
                    raise AssertionError(f"{label}: the game is still running 10 s later") from None
                err = run.stderr.decode()
                check(run.returncode == 1, f"{label}: status {run.returncode}, stderr {err!r}")
                check(err.startswith("blackjack: ") and err.count("\n") == 1 and "pantalla" in err,
                      f"{label}: one line on stderr, got {err!r}")
                check("SDL_VIDEODRIVER" not in err and not any(ord(c) < 0x20 for c in err[:-1]),
                      f"{label}: names only what was set, its controls made visible: {err!r}")


def fullscreen_without_wm(binary, frames):
    """F11 and Alt+Enter on an X server with no window manager, where nobody grants full
    screen: the window stays 720x540 and shows its whole picture, and no press holds the
    game up (a tenth of a second each, 30 of them queued ahead of Ctrl-C)."""
    with Xvfb(size="1280x1024x24") as x, WindowGame(x, binary, frames) as g:
        g.find_window()
        g.wait_frame("", cursor=False)
        for toggle in ("F11", "alt+Return", "F11"):
            g.key(toggle)
            time.sleep(0.3)
            check(g.size() == (720, 540), f"after {toggle} the window is {g.size()}")
            g.wait_frame("", cursor=False, timeout=3)
        g.xdotool("key", "--window", g.window, "--delay", "5", *["F11", "alt+Return"] * 15, "ctrl+c",
                  check=False)
        start = time.monotonic()
        status = g.status(timeout=10)
        took = time.monotonic() - start
        check(status == 0, f"Ctrl-C ends with status 0, not {status}: {g.stderr()}")
        check(took < 0.5, f"Ctrl-C behind 30 presses took {took:.2f} s")


def no_sound_card(binary, frames):
    """Where the sound library finds no card (here: a configuration with none) the game
    plays silent and says nothing on standard error: ALSA would print its eight lines."""
    empty = Path(tempfile.mkdtemp(prefix="bj-alsa-")) / "alsa.conf"
    empty.write_text("")
    with Xvfb() as x, WindowGame(x, binary, frames, env={"SDL_AUDIODRIVER": "alsa",
                                                          "ALSA_CONFIG_PATH": str(empty)}) as g:
        g.find_window()
        g.wait_frame("", cursor=False)
        g.key("ctrl+c", last=True)
        status = g.status(timeout=10)
        err = g.stderr()
        check(status == 0, f"Ctrl-C ends with status 0, not {status}")
        check(err == "", f"nothing on standard error, got {err!r}")


def terminal_on_one_side(binary, frames):
    """With a display, the window opens by itself only with no terminal on either standard
    input or output: `blackjack > file` typed in a terminal, or a terminal's output with no
    input, is the line edition, its plain lines where the output goes."""
    with Xvfb() as x:
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        env.update(DISPLAY=x.display, SDL_AUDIODRIVER="dummy", TERM="xterm")
        master, terminal = os.openpty()
        try:
            out = tempfile.TemporaryFile()
            for what, stdin, stdout, shown in (("output to a file", terminal, out, out.fileno()),
                                               ("no input", subprocess.DEVNULL, terminal, master)):
                game = subprocess.Popen([binary], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                        env=env)
                first, end = b"", time.monotonic() + 10
                while b"\n" not in first and time.monotonic() < end and game.poll() is None:
                    time.sleep(0.1)
                    first += os.pread(shown, 256, len(first)) if shown != master else \
                        (os.read(master, 256) if select.select([master], [], [], 0)[0] else b"")
                game.kill()
                _, err = game.communicate()
                check(first.startswith(b"CARGANDO JUEGO") and b"\x1b" not in first and not err,
                      f"{what}: showed {first!r}, stderr {err!r}")
        finally:
            os.close(master)
            os.close(terminal)


CASES = {f.__name__: f for f in (game_won_with_500, blocked_sound, typed_and_resized, icon_and_sound_key,
                                  fullscreen,
                                  closed, without_display, connection_lost, display_unserved,
                                  fullscreen_without_wm, no_sound_card, terminal_on_one_side)}

if __name__ == "__main__":
    CASES[sys.argv[3]](sys.argv[1], sys.argv[2])
    print("ok")
