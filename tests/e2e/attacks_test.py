# SPDX-License-Identifier: MIT
"""Attacks on the real binary in tmux, each a case: signals the game has no use for, a second
game on a held terminal, a game in the background or without a controlling terminal, closed
standard descriptors, no descriptors to spare, a sound device that blocks, floods of same-size resizes.

Usage: attacks_test.py BINARY CASE
"""

import errno
import fcntl
import os
import resource
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from signals_test import Pane, check  # noqa: E402
from tmux_harness import BASE_ENV, Session, faketime_env, wait_until  # noqa: E402

class Shell(Session):
    """A pane running one sh script; the script writes its findings into `dir`."""

    def __init__(self, name, script, env=None):
        self.dir = Path(tempfile.mkdtemp(prefix=f"bj-attack-{name}-"))
        environment = dict(BASE_ENV, **(env or {}))
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        body = f"cd {shlex.quote(str(self.dir))}; export {exports}; {script}; sleep 600"
        super().__init__(f"attack-{name}", "sh -c " + shlex.quote(body))

    def file(self, name, timeout=20.0):
        """The contents of a file the script writes (with a final rename), once it is there."""
        path = self.dir / name
        wait_until(path.exists, name, timeout, self.capture)
        return path.read_text()

    def screen_and_cursor(self):
        return self.tmux("display-message", "-p", "-t", "main",
                         "#{alternate_on} #{cursor_flag}").split()

    def close(self):
        super().close()
        shutil.rmtree(self.dir, ignore_errors=True)


def q(path):
    return shlex.quote(str(Path(path).resolve()))


def one_line_refusal(sh, what):
    status = int(sh.file("status"))
    err = (sh.dir / "err").read_text()
    check(status == 1, f"{what}: status {status}, expected 1")
    lines = err.strip().splitlines()
    check(len(lines) == 1 and lines[0].startswith("blackjack: "), f"{what}: stderr {err!r}")
    check(sh.file("stty.after") == sh.file("stty.before"), f"{what}: the terminal settings changed")
    return lines[0]


def ended_restored(p, expected):
    status = p.status()
    check(status == expected, f"status {status}, expected {expected}")
    check((p.dir / "stty.after").read_text() == (p.dir / "stty.before").read_text(),
          "the terminal settings are not restored")
    p.wait(lambda: "AFTER THE GAME" in p.capture(), "the supervisor's line")
    modes = p.tmux("display-message", "-p", "-t", "main", "#{alternate_on} #{cursor_flag}")
    check(modes.split() == ["0", "1"], f"alternate screen and cursor are {modes.strip()!r}")


def unhandled(binary, sig):
    """A signal the game has no use for, at the loading bar: it ends the game as its default
    action would, with the terminal given back."""
    p = Pane(binary, f"unhandled-{int(sig)}")
    try:
        p.wait_text(13, 32, "CARGANDO JUEGO")
        time.sleep(0.3)
        p.kill(sig)
        ended_restored(p, 128 + sig)
    finally:
        p.close()


def sigpipe(binary):
    """SIGPIPE is ignored (every write reports EPIPE instead): the game goes on, and SIGTERM
    then ends it."""
    p = Pane(binary, "sigpipe")
    try:
        p.wait_text(13, 32, "CARGANDO JUEGO")
        for _ in range(20):
            p.kill(signal.SIGPIPE)
        p.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
        check(not p.ended(), "SIGPIPE ended the game")
        p.kill(signal.SIGTERM)
        ended_restored(p, 128 + signal.SIGTERM)
    finally:
        p.close()


def two_games(binary):
    """A second game on a terminal the first holds raw refuses at once; killing the first then
    leaves the terminal as it was before both."""
    b = q(binary)
    script = (f"stty -g > stty.before; exec 3<&0; {b} <&3 & echo $! > first.pid; sleep 1; "
              f"{b} 2> err; echo $? > status.tmp; mv status.tmp status; wait; "
              f"stty -g > stty.tmp; mv stty.tmp stty.after")
    sh = Shell("two", script)
    try:
        sh.wait_text(13, 32, "CARGANDO JUEGO")
        status = int(sh.file("status", timeout=10))
        err = (sh.dir / "err").read_text()
        check(status == 1, f"the second game: status {status}, expected 1")
        check(len(err.strip().splitlines()) == 1, f"the second game: stderr {err!r}")
        os.kill(int(sh.file("first.pid")), signal.SIGTERM)
        check(sh.file("stty.after") == sh.file("stty.before"),
              "the terminal settings are not as before the two games")
        check(sh.screen_and_cursor() == ["0", "1"], f"alternate screen and cursor are {sh.screen_and_cursor()}")
    finally:
        sh.close()


def background(binary):
    """A game in a process group that is not the terminal's foreground one refuses at once."""
    launch = (f"{shlex.quote(sys.executable)} -c 'import os, subprocess, sys; "
              f"sys.exit(subprocess.run(sys.argv[1:], preexec_fn=lambda: os.setpgid(0, 0))"
              f".returncode)' {q(binary)}")
    script = (f"stty -g > stty.before; {launch} 2> err; echo $? > status.tmp; "
              f"stty -g > stty.after; mv status.tmp status")
    sh = Shell("bg", script)
    try:
        print(one_line_refusal(sh, "in the background"))
    finally:
        sh.close()


def no_controlling_terminal(binary):
    """Under setsid the terminal is not the game's controlling one: neither Ctrl-C nor a
    resize would reach it, so it refuses at once."""
    script = (f"stty -g > stty.before; setsid -w {q(binary)} 2> err; echo $? > status.tmp; "
              f"stty -g > stty.after; mv status.tmp status")
    sh = Shell("setsid", script)
    try:
        print(one_line_refusal(sh, "without a controlling terminal"))
    finally:
        sh.close()


def no_descriptors(binary):
    """With hardly a descriptor to spare (ulimit -n 4 to 8) each start fails where it runs out:
    reading the terminal's description among them (4 and 8), which is then said to be
    unreadable, and why, never an unknown type. One line each, the terminal as it was."""
    limits = range(4, 9)
    # UndefinedBehaviorSanitizer checks a virtual call's object by writing it to a pipe of its
    # own: with no descriptor left for that pipe, every object looks invalid to it.
    with open(binary, "rb") as f:
        if b"__ubsan_handle_dynamic_type_cache_miss" in f.read():
            limits = range(7, 9)
    runs = "; ".join(f"(ulimit -n {n}; exec {q(binary)}) 2> err.{n}; echo $? > rc.{n}" for n in limits)
    sh = Shell("fds", f"stty -g > stty.before; {runs}; stty -g > stty.tmp; mv stty.tmp stty.after")
    try:
        after = sh.file("stty.after")
        check(after == sh.file("stty.before"), "the terminal settings changed")
        reason = os.strerror(errno.EMFILE)
        for n in limits:
            status = int(sh.file(f"rc.{n}"))
            lines = (sh.dir / f"err.{n}").read_text().splitlines()
            check(status == 1 and len(lines) == 1, f"ulimit -n {n}: status {status}, stderr {lines}")
            check(lines[0].startswith("blackjack: ") and lines[0].endswith(reason) and
                  "desconocido" not in lines[0], f"ulimit -n {n}: {lines[0]!r}")
            if n in (4, 8):
                check("terminfo" in lines[0], f"ulimit -n {n}: {lines[0]!r}")
    finally:
        sh.close()


def thread_wakeups(pid):
    """Voluntary context switches of every thread but the main one."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        if int(task.name) == pid:
            continue
        for line in (task / "status").read_text().splitlines():
            if line.startswith("voluntary_ctxt_switches"):
                total += int(line.split()[1])
    return total


def cpu_ticks(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def closed_descriptors(binary):
    """Standard error closed (and input's extra descriptors): while silent the game sleeps,
    the sound thread included."""
    script = f"exec 3<&0; {q(binary)} <&3 2>&- & echo $! > pid.tmp; mv pid.tmp pid; wait"
    sh = Shell("closed", script)
    try:
        pid = int(sh.file("pid"))
        sh.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
        time.sleep(0.5)  # the sound device open, the last tone long gone
        wakeups, ticks = thread_wakeups(pid), cpu_ticks(pid)
        time.sleep(2.0)
        wakeups, ticks = thread_wakeups(pid) - wakeups, cpu_ticks(pid) - ticks
        check(wakeups < 10, f"the other threads woke {wakeups} times in 2 s of silence")
        check(ticks < 20, f"the game used {ticks} clock ticks in 2 s of silence")
        os.kill(pid, signal.SIGTERM)
    finally:
        sh.close()


def blocked_sound(binary, how):
    """The disk audio driver writes into a FIFO whose reader never reads (its buffer cut down
    to a page, so that one fanfare fills it): the audio thread blocks in write(). Killed, or
    at the farewell's end, the game still ends at once, the terminal given back."""
    fifo_dir = Path(tempfile.mkdtemp(prefix="bj-fifo-"))
    fifo = fifo_dir / "speaker"
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)  # held open, never read
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(fifo)}
    env.update(faketime_env("2000-01-01 00:00:00"))  # the deal of that clock: standing on 18 wins
    script = (f"stty -g > stty.before; exec 3<&0; {q(binary)} <&3 & echo $! > pid.tmp; "
              f"mv pid.tmp pid; wait $!; echo $? > status.tmp; stty -g > stty.after; "
              f"mv status.tmp status")
    sh = Shell(f"sound-{how}", script, env)
    try:
        fcntl.fcntl(reader, fcntl.F_SETPIPE_SZ, 4096)
        pid = int(sh.file("pid"))
        sh.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
        sh.send("x")
        sh.wait_text(27, 20, "            ELIGE OPCION:")
        sh.send("1", "Enter")
        sh.wait_text(18, 54, "CUANTO DESEAS APOSTAR:")
        sh.send("1", "Enter")
        sh.wait_text(35, 55, "ELIGE UNA OPCION: ")
        sh.send("2", "Enter")
        sh.wait_text(28, 55, "OTRA VEZ     :1")  # after the fanfare
        if how == "killed":
            os.kill(pid, signal.SIGTERM)  # a background job of sh ignores SIGINT
            expected = 128 + signal.SIGTERM
        else:
            sh.send("2", "Enter")
            sh.wait_text(20, 18, "TUS PUNTOS ACUMULADOS EN JUEGO FUERON:")
            sh.send("x")
            sh.wait_text(30, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...", timeout=40)
            sh.send("x")
            expected = 0
        status = int(sh.file("status", timeout=40))
        check(status == expected, f"status {status}, expected {expected}")
        check(sh.file("stty.after") == sh.file("stty.before"), "the terminal settings changed")
        check(sh.screen_and_cursor() == ["0", "1"], f"alternate screen and cursor are {sh.screen_and_cursor()}")
    finally:
        sh.close()
        os.close(reader)
        shutil.rmtree(fifo_dir, ignore_errors=True)


def in_the_background_of_sh(binary, name):
    """A pane whose sh runs the game (in the terminal's foreground group) and notes its pid."""
    script = (f"exec 3<&0; {q(binary)} <&3 & echo $! > pid.tmp; mv pid.tmp pid; wait $!; "
              f"echo $? > status.tmp; mv status.tmp status")
    sh = Shell(name, script)
    return sh, int(sh.file("pid"))


def winch_flood(pid, seconds, burst=50, pause=0.005):
    """SIGWINCH from kill, in bursts with pauses between; returns how many were sent."""
    sent = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for _ in range(burst):
            os.kill(pid, signal.SIGWINCH)
        sent += burst
        time.sleep(pause)
    return sent


def same_size_resizes(binary):
    """SIGWINCH with the size as it was, 2,000 times at the start menu: nothing is sent."""
    sh, pid = in_the_background_of_sh(binary, "winch")
    try:
        sh.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
        sh.send("x")
        sh.wait_text(27, 20, "            ELIGE OPCION:")
        time.sleep(0.3)
        out = sh.dir / "output"
        sh.tmux("pipe-pane", "-o", "-t", "main", f"cat > {q(out)}")
        time.sleep(0.2)
        sent = winch_flood(pid, 0.2)
        time.sleep(0.5)
        sh.tmux("pipe-pane", "-t", "main")
        size = out.stat().st_size if out.exists() else 0
        print(f"{sent} SIGWINCH at the same size: {size} bytes sent")
        check(size == 0, f"{size} bytes sent for {sent} resizes to the same size")
        os.kill(pid, signal.SIGTERM)
        check(int(sh.file("status")) == 128 + signal.SIGTERM, "SIGTERM ends the game")
    finally:
        sh.close()


def resize_flood_deadlines(binary):
    """The loading bar (25 steps of 200 ms) under a flood of SIGWINCH keeps its 5 s, and the
    game does not spend its time on them."""
    sh, pid = in_the_background_of_sh(binary, "winch-deadlines")
    try:
        sh.wait_text(13, 32, "CARGANDO JUEGO")
        start, ticks = time.monotonic(), cpu_ticks(pid)
        # One at a time, as a shell's loop sends them: each its own wake-up.
        flooding = threading.Thread(target=winch_flood, args=(pid, 4.5, 1, 0))
        flooding.start()
        sh.wait_text(24, 21, "PRESIONE CUALQUIER TECLA PARA COMENZAR...")
        took, ticks = time.monotonic() - start, cpu_ticks(pid) - ticks
        flooding.join()
        cpu = ticks / os.sysconf("SC_CLK_TCK")
        print(f"the loading bar under the flood: {took:.2f} s, {cpu:.2f} s of CPU")
        check(took < 7.0, f"the loading bar took {took:.2f} s under the flood, expected 5.5")
        check(cpu < 0.5 * took, f"the game used {cpu:.2f} s of CPU in {took:.2f} s")
        os.kill(pid, signal.SIGTERM)
    finally:
        sh.close()


def smallest_address_space(binary):
    """The smallest address-space limit, in KiB and to 256 KiB, under which the program starts
    at all (its libraries mapped, --version answered); None where no sensible limit does
    (a sanitizer's shadow memory)."""
    def starts(kib):
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
        run = subprocess.run([binary, "--version"], capture_output=True, preexec_fn=limit)
        return run.returncode == 0
    low, high = 1024, 1024 * 1024
    if not starts(high):
        return None
    while high - low > 256:
        middle = (low + high) // 2
        low, high = (low, middle) if starts(middle) else (middle, high)
    return high


def address_limit(binary):
    """An address-space limit that lets the game start but leaves no room for the speaker
    thread's stack (the stack limit makes it 256 MiB): the game plays without sound and says
    so in one line once the terminal is given back, in the terminal (Ctrl-C) and in the line
    edition (its output unwritable: that line and this one); never an abort."""
    base = smallest_address_space(binary)
    if base is None:
        print("address_limit: skipped, the program does not start under any address-space limit")
        return
    hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
    if hard != resource.RLIM_INFINITY and hard < 256 * 1024 * 1024:
        print(f"address_limit: skipped, the stack limit cannot be raised to 256 MiB (hard limit {hard})")
        return
    limits = f"ulimit -s 262144; ulimit -v {base + 48 * 1024}"
    b = q(binary)
    # The shell outlives the Ctrl-C that reaches its process group too (a trap, which the
    # game does not inherit as an ignored signal).
    script = (f"trap : INT; stty -g > stty.before; ( {limits}; exec {b} ) 2> err; echo $? > status.tmp; "
              f"stty -g > stty.tmp; mv stty.tmp stty.after; "
              f"( {limits}; exec {b} --screen-reader < /dev/null > /dev/full ) 2> lines.err; "
              f"echo $? > lines.tmp; mv lines.tmp lines.status; mv status.tmp status")
    sh = Shell("address-limit", script)
    try:
        sh.wait_text(13, 32, "CARGANDO JUEGO")
        sh.send("C-c")
        status = int(sh.file("status"))
        err = (sh.dir / "err").read_text()
        check(status == 130, f"the terminal: status {status}, expected 130 (Ctrl-C); stderr {err!r}")
        check(err.startswith("blackjack: sin sonido: ") and err.count("\n") == 1,
              f"the terminal: one line about the sound, got {err!r}")
        check(sh.file("stty.after") == sh.file("stty.before"), "the terminal settings changed")
        check(sh.screen_and_cursor() == ["0", "1"], f"alternate screen and cursor are {sh.screen_and_cursor()}")
        status = int(sh.file("lines.status"))
        err = (sh.dir / "lines.err").read_text().splitlines()
        check(status == 1 and len(err) == 2 and err[1].startswith("blackjack: sin sonido: "),
              f"the line edition: status {status}, stderr {err!r}")
    finally:
        sh.close()


CASES = {
    "usr1": lambda b: unhandled(b, signal.SIGUSR1),
    "alrm": lambda b: unhandled(b, signal.SIGALRM),
    "rt": lambda b: unhandled(b, signal.SIGRTMIN + 3),
    "pipe": sigpipe,
    "two_games": two_games,
    "background": background,
    "no_controlling_terminal": no_controlling_terminal,
    "closed_descriptors": closed_descriptors,
    "no_descriptors": no_descriptors,
    "blocked_sound_killed": lambda b: blocked_sound(b, "killed"),
    "blocked_sound_exit": lambda b: blocked_sound(b, "exit"),
    "same_size_resizes": same_size_resizes,
    "resize_flood_deadlines": resize_flood_deadlines,
    "address_limit": address_limit,
}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](binary)
    print(f"{case}: passed")
