# SPDX-License-Identifier: MIT
"""Whole games and terminal life on the real binary in tmux, the calendar clock frozen.

Usage: games_test.py BINARY CASE. With the clock frozen at 2000-01-01 00:00:00 UTC every draw
takes the same generator output, so the deal is known: the player gets the queen of spades and
the eight of clubs (18), the PC the seven of clubs and the jack of spades (17); the PC's next
card is the five of clubs and the player's next card would be the five of clubs too.
"""

import array
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from tmux_harness import OTHER_ESCAPE, SGR, Game, row_string  # noqa: E402

GREEN, BLACK, WHITE, LIGHT_RED, YELLOW, BLUE = 2, 0, 15, 12, 14, 1


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def cell_is(cells, x, y, ch, fg=None, bg=None):
    c = cells[y - 1][x - 1]
    check(c.ch == ch, f"({x}, {y}) holds {c.ch!r}, expected {ch!r}")
    if fg is not None:
        check(c.fg == fg, f"({x}, {y}) {ch!r} has colour {c.fg}, expected {fg}")
    if bg is not None:
        check(c.bg == bg, f"({x}, {y}) {ch!r} has background {c.bg}, expected {bg}")


def text_is(cells, x, y, text, fg=None, bg=None):
    got = row_string(cells, y, x, x + len(text) - 1)
    check(got == text, f"row {y} from column {x} reads {got!r}, expected {text!r}")
    for i in range(len(text)):
        cell_is(cells, x + i, y, text[i], fg, bg)


def through_the_start_menu(g):
    g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
    cells = g.cells()
    text_is(cells, 27, 18, "100% COMPLETADO", YELLOW, BLUE)
    g.send("x")
    g.wait_text(27, 20, "            ELIGE OPCION:", timeout=20)
    cells = g.cells()
    text_is(cells, 9, 20, "BBBBB  LLLLL", WHITE, GREEN)
    g.type("1")
    g.send("Enter")


def the_deal(cells):
    # Player: Q of spades, 8 of clubs; PC: 7 of clubs, J of spades. Black on green.
    for x, y, ch in [(4, 13, "Q"), (6, 16, "♠"), (8, 13, "8"), (12, 19, "8"), (10, 16, "♣"),
                     (4, 28, "7"), (6, 31, "♣"), (8, 28, "J"), (12, 34, "J"), (10, 31, "♠")]:
        cell_is(cells, x, y, ch, BLACK, GREEN)
    text_is(cells, 5, 9, "TU JUEGO", WHITE, GREEN)
    text_is(cells, 5, 24, "JUEGO PC", WHITE, GREEN)
    text_is(cells, 3, 12, "┌───┌─────┐", WHITE, GREEN)
    text_is(cells, 30, 12, "Suma de cartas: 18", WHITE, GREEN)
    text_is(cells, 30, 27, "Suma de cartas: 17", WHITE, GREEN)


def game_won_with_500(binary):
    """Bet 500, stand on 18: the PC draws to 22 and the player ends with 1500 points."""
    audio = Path(tempfile.mkdtemp(prefix="bj-audio-")) / "tones.raw"
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)}
    with Game(binary, "won", env=env) as g:
        through_the_start_menu(g)
        g.wait_text(18, 54, "CUANTO DESEAS APOSTAR:")
        cells = g.cells()
        text_is(cells, 52, 11, "   PUNTOS: 1000", WHITE, GREEN)
        text_is(cells, 9, 5, "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKk")
        cell_is(cells, 80, 24, "╣", WHITE, GREEN)
        cell_is(cells, 50, 24, "╬", WHITE, GREEN)
        g.type("3")
        g.send("Enter")
        cells = g.wait_text(35, 55, "ELIGE UNA OPCION: ")
        the_deal(cells)
        text_is(cells, 55, 28, "PEDIR OTRA   :1", WHITE, GREEN)
        g.type("2")
        g.send("Enter")
        cells = g.wait_text(28, 55, "OTRA VEZ     :1", timeout=20)
        for x, y, ch in [(12, 28, "5"), (16, 34, "5"), (14, 31, "♣")]:
            cell_is(cells, x, y, ch, BLACK, GREEN)
        text_is(cells, 30, 27, "Suma de cartas: 22", WHITE, GREEN)
        text_is(cells, 30, 16, "-> TU GANAS!!!", WHITE, GREEN)
        g.type("2")
        g.send("Enter")
        cells = g.wait_text(20, 18, "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", timeout=20)
        cell_is(cells, 18, 20, "T", WHITE, GREEN)
        cell_is(cells, 1, 10, "╔", WHITE, GREEN)
        cell_is(cells, 1, 9, " ", None, BLACK)
        g.send("x")
        g.wait_text(30, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...", timeout=30)
        g.send("x")
        check(g.status(timeout=60) == 0, "the game ends with status 0")
        check(g.stty_restored(), "the terminal settings are restored")
    check_fanfare(audio, [1000, 1200, 1400, 1600, 1800])


def tone_runs(samples, rate=48000, window_ms=10):
    """Runs of (frequency, milliseconds) from a square wave: sign changes per window."""
    n = rate * window_ms // 1000
    runs = []
    for start in range(0, len(samples) - n, n):
        w = samples[start:start + n]
        changes = sum(1 for a, b in zip(w, w[1:]) if (a >= 0) != (b >= 0) and (a or b))
        amplitude = max(abs(v) for v in w)
        hz = 0 if amplitude < 1000 else round(changes * 1000 / window_ms / 2 / 100) * 100
        if runs and runs[-1][0] == hz:
            runs[-1][1] += window_ms
        else:
            runs.append([hz, window_ms])
    return runs


def check_fanfare(path, freqs):
    check(path.exists() and path.stat().st_size > 0, "the tones were recorded")
    samples = array.array("h")
    samples.frombytes(path.read_bytes()[: path.stat().st_size // 2 * 2])
    runs = [r for r in tone_runs(samples) if r[0] != 0 or r[1] >= 50]
    tones = [(hz, ms) for hz, ms in runs if hz]
    got = [hz for hz, _ in tones]
    check(any(got[i:i + len(freqs)] == freqs for i in range(len(got))),
          f"the fanfare {freqs} is in the recording: {tones}")
    i = next(i for i in range(len(got)) if got[i:i + len(freqs)] == freqs)
    for hz, ms in tones[i:i + len(freqs)]:
        check(80 <= ms <= 120, f"{hz} Hz lasts {ms} ms, expected 100")


def game_lost_then_quit(binary):
    """Bet 100, take a card: 23 loses; another hand, then quit from its hand menu: 900."""
    with Game(binary, "lost") as g:
        through_the_start_menu(g)
        g.wait_text(18, 54, "CUANTO DESEAS APOSTAR:")
        g.type("1")
        g.send("Enter")
        g.wait_text(35, 55, "ELIGE UNA OPCION: ")
        g.type("1")
        g.send("Enter")
        cells = g.wait_text(28, 55, "OTRA VEZ     :1", timeout=20)
        text_is(cells, 30, 12, "Suma de cartas: 23", WHITE, GREEN)
        for x, y, ch in [(12, 13, "5"), (16, 19, "5"), (14, 16, "♣")]:
            cell_is(cells, x, y, ch, BLACK, GREEN)
        text_is(cells, 30, 31, "-> LA PC GANA!!!", WHITE, GREEN)
        g.type("1")
        g.send("Enter")
        # The last hand's table still shows its bet prompt: wait for the new points instead.
        cells = g.wait_text(11, 52, "   PUNTOS: 900 ")
        text_is(cells, 52, 11, "   PUNTOS: 900", WHITE, GREEN)
        text_is(cells, 54, 18, "CUANTO DESEAS APOSTAR:", WHITE, GREEN)
        g.type("9")
        g.send("Enter")
        cells = g.wait_text(21, 57, "APUESTA NO VALIDA", timeout=10)
        text_is(cells, 57, 21, "APUESTA NO VALIDA", WHITE, GREEN)
        g.type("2")
        g.send("Enter")
        cells = g.wait_text(35, 55, "ELIGE UNA OPCION: ", timeout=10)
        the_deal(cells)
        g.type("3")
        g.send("Enter")
        g.wait_text(20, 18, "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 900", timeout=20)
        g.send("Escape")
        g.wait_text(30, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...", timeout=30)
        g.send("Up")
        check(g.status(timeout=60) == 0, "the game ends with status 0")
        check(g.stty_restored(), "the terminal settings are restored")


def interrupted(binary):
    """Ctrl-C while the loading bar fills: the terminal comes back, status 130."""
    with Game(binary, "sigint") as g:
        g.wait_text(13, 32, "CARGANDO JUEGO", timeout=20)
        g.wait_text(18, 27, "8% COMPLETADO", timeout=10)  # well into the bar
        g.send("C-c")
        check(g.status(timeout=10) == 130, "Ctrl-C ends with 128 + SIGINT")
        check(g.stty_restored(), "the terminal settings are restored")


def end_of_input(binary):
    """Ctrl-D at the start menu ends the game as 2 does, sleeping rather than spinning."""
    with Game(binary, "eof") as g:
        g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
        g.send("x")
        g.wait_text(27, 20, "            ELIGE OPCION:", timeout=20)
        pid = g.pid()
        g.send("C-d")
        g.wait_text(16, 24, "VALTORA, VTRA.,27 DE MAYO DEL 2004", timeout=10)
        ticks = os.sysconf("SC_CLK_TCK")
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        cpu = (int(fields[11]) + int(fields[12])) / ticks
        check(g.status(timeout=70) == 0, "the game ends with status 0 through the credits")
        check(cpu < 2.0, f"the game used {cpu} s of CPU before the farewell: it spins")
        check(g.stty_restored(), "the terminal settings are restored")


def visible(cells):
    """What the eye sees of a screen: every character and background, and the colour of each
    character that is not a blank (a blank shows nothing of its foreground)."""
    return [[(c.ch, c.bg, None if c.ch == " " else c.fg) for c in row] for row in cells]


def resized(binary):
    """Shrinking to 60x20 shows a notice; growing back gives the same screen as before."""
    with Game(binary, "resize") as g:
        g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
        before = visible(g.cells())
        g.resize(60, 20)
        g.wait(lambda: (lambda shown: "80" in shown and "60" in shown)(g.capture()),
               "a notice that gives both sizes", timeout=5)
        g.resize(80, 50)
        g.wait_for(lambda cells: visible(cells) == before, timeout=5, what="the screen as before")
        g.send("C-c")
        g.status(timeout=10)


def not_a_terminal(binary):
    """Output redirected and no input: the line edition plays on to the end of input, which
    ends the game at the start menu through the credits, status 0. (With a display the game
    would open its window instead: none here.)"""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy"})
    with tempfile.TemporaryFile() as out:
        p = subprocess.run([binary], stdin=subprocess.DEVNULL, stdout=out,
                           stderr=subprocess.PIPE, timeout=120, text=True, env=env)
        out.seek(0)
        lines = out.read().decode().splitlines()
    check(p.returncode == 0, f"status {p.returncode}, expected 0: {p.stderr!r}")
    check(p.stderr == "", f"stderr: {p.stderr!r}")
    check(lines[:1] == ["CARGANDO JUEGO"]
          and lines[-2:] == ["PRESIONE ENTER PARA SALIR...",
                             "La despedida dura 30 segundos. Ctrl-C termina el juego."]
          and "ELIGE OPCIÓN:" in lines, f"lines: {lines}")


def background_sent(capture, row, x):
    """The background of cell (x, row) in `capture-pane -e` output as tmux writes it: the
    SGR parameters that set it ("48;5;34", "42"), "" for the terminal's own."""
    background = ""
    for y, line in enumerate(capture.split("\n")[:row], start=1):
        line = OTHER_ESCAPE.sub("", line)
        column, pos = 0, 0
        for m in SGR.finditer(line):
            column += len(line[pos:m.start()])
            if y == row and column >= x:
                return background
            pos = m.end()
            params = (m.group(1) or "0").split(";")
            i = 0
            while i < len(params):
                p = params[i]
                if p in ("", "0", "49"):
                    background = ""
                elif p in ("38", "48"):
                    step = 2 if params[i + 1:i + 2] == ["5"] else 4
                    if p == "48":
                        background = ";".join(params[i:i + 1 + step])
                    i += step
                elif 40 <= int(p) <= 47 or 100 <= int(p) <= 107:
                    background = p
                i += 1
    return background


def palettes(binary):
    """The table's green as the terminal gets it: the 256-colour cube's entry nearest the VGA
    green (34, #00AF00) by default and with --palette=vga, ANSI green with
    --palette=terminal. The three games run side by side."""
    runs = [("", "48;5;34"), ("--palette=vga", "48;5;34"), ("--palette=terminal", "42")]
    games = []
    try:
        for i, (args, _) in enumerate(runs):
            games.append(Game(binary, f"palette{i}", args=args))
        for g in games:
            g.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", timeout=20)
            g.send("x")
        for g in games:
            g.wait_text(27, 20, "            ELIGE OPCION:", timeout=20)
            g.type("1")
            g.send("Enter")
        for g, (args, green) in zip(games, runs):
            g.wait_text(18, 54, "CUANTO DESEAS APOSTAR:")
            capture = g.capture(escapes=True)
            # A blank of the felt, a frame's corner and the prompt's text.
            for x, y in ((20, 30), (1, 1), (54, 18)):
                got = background_sent(capture, y, x)
                check(got == green, f"{args or 'no option'}: ({x}, {y}) has the background "
                      f"{got!r}, expected {green!r}")
            g.send("C-c")
            check(g.status(timeout=10) == 130, f"{args or 'no option'}: status after Ctrl-C")
    finally:
        for g in games:
            g.close()


CASES = {f.__name__: f for f in (game_won_with_500, game_lost_then_quit, interrupted,
                                 end_of_input, resized, not_a_terminal, palettes)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](binary)
    print(f"{case}: passed")
