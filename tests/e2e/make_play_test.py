# SPDX-License-Identifier: MIT
"""`make play` as a player sees it, with the repository's Makefile and build script on a stand-in
project (a "game" that waits until Ctrl-C ends it, as the game's own Ctrl-C does): a first
build says one progress line and none of the compiler's, Ctrl-C then ends it without a word
from make, and a build that fails shows the compiler's message and make's status.

Usage: make_play_test.py SOURCE_DIR
"""

import shutil
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from tmux_harness import Session, wait_until  # noqa: E402

GAME = """#include <cstdio>
#include <unistd.h>
int main() {
  std::puts("THE GAME RUNS");
  std::fflush(stdout);
  pause();  // until a signal ends it
}
"""


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(source):
    root = Path(tempfile.mkdtemp(prefix="bj-make-play-"))
    try:
        (root / "tools").mkdir()
        shutil.copy(Path(source) / "Makefile", root)
        shutil.copy(Path(source) / "tools" / "build.sh", root / "tools")
        (root / "tools" / "ensure-packages.sh").write_text("#!/bin/sh\nexit 0\n")
        (root / "tools" / "ensure-packages.sh").chmod(0o755)
        (root / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.20)\nproject(stand_in CXX)\n"
            "add_library(parts STATIC parts.cpp)\nadd_executable(blackjack main.cpp)\n"
            "target_link_libraries(blackjack PRIVATE parts)\n")
        (root / "parts.cpp").write_text("int part() { return 1; }\n")
        (root / "main.cpp").write_text(GAME)
        shell = Session("make-play", "bash --norc --noprofile -i", width=100, height=30)
        try:
            shell.type("PS1='$ '; clear")
            shell.send("Enter")
            shell.type(f"cd {root} && make play")
            shell.send("Enter")
            wait_until(lambda: "THE GAME RUNS" in shell.capture(), "the stand-in game", 120, shell.capture)
            shown = shell.capture()
            for noise in ("Building CXX", "Linking", "%]", "Scanning", "warning"):
                check(noise not in shown, f"a first build shows {noise!r}:\n{shown}")
            shell.send("C-c")
            wait_until(lambda: shell.capture().rstrip().endswith("$"), "the prompt", 20, shell.capture)
            shown = shell.capture()
            check("Interrupt" not in shown and "make:" not in shown, f"Ctrl-C under make play:\n{shown}")

            (root / "main.cpp").write_text("int main() { return undeclared; }\n")
            shell.type("clear; make play; echo status=$?")
            shell.send("Enter")
            wait_until(lambda: "status=" in shell.capture(), "the failed build", 120, shell.capture)
            shown = shell.capture()
            check("status=2" in shown and "undeclared" in shown and "error" in shown,
                  f"a failed build shows the compiler's message and make's status:\n{shown}")
        finally:
            shell.tmux("kill-server", check=False)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    print("make play: passed")
