# SPDX-License-Identifier: MIT
"""The browser edition's release zip (tools/web_zip.py) from a stand-in build folder: the
page's files and the licence under one folder, each with its gzip -9 -n and brotli copies
(those of the folder replaced by its own), the build's own files left out, the same bytes on
every run, and a clear refusal when the page is missing.

Usage: web_zip_test.py SOURCE_DIR
"""

import gzip
import os
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

source = Path(sys.argv[1])
EPOCH = "1766570000"


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def make_zip(folder, out):
    return subprocess.run(
        [sys.executable, source / "tools/web_zip.py", folder, out, "blackjack-web-9.9.9", EPOCH,
         source / "data/web-licence.txt", source / "LICENSE", "/usr/share/common-licenses/GPL-2"],
        capture_output=True, text=True)


with tempfile.TemporaryDirectory() as scratch:
    folder = Path(scratch, "build-web")
    (folder / "CMakeFiles").mkdir(parents=True)
    page = {"index.html": b"<canvas></canvas>", "blackjack.js": b"//", "blackjack.wasm": b"\0asm"}
    for name, data in {**page, "CMakeCache.txt": b"x", "Makefile": b"x", "CMakeFiles/obj.o": b"x",
                       "blackjack.wasm.gz": b"stale", "blackjack.wasm.br": b"stale"}.items():
        (folder / name).write_bytes(data)

    first, second = Path(scratch, "a.zip"), Path(scratch, "b.zip")
    for out in (first, second):
        got = make_zip(folder, out)
        check(got.returncode == 0, f"web_zip failed: {got.stderr}")
    check(first.read_bytes() == second.read_bytes(), "two runs gave different zips")

    with zipfile.ZipFile(first) as z:
        names = set(z.namelist())
        expected = {f"blackjack-web-9.9.9/{n}{suffix}" for n in [*page, "LICENSE.txt"]
                    for suffix in ("", ".gz", ".br")}
        check(names == expected, f"zip holds {sorted(names)}, expected {sorted(expected)}")
        stamps = {i.date_time for i in z.infolist()}
        check(stamps == {time.gmtime(int(EPOCH))[:6]}, f"entry times {stamps}, not the epoch's")
        for name, data in page.items():
            check(z.read(f"blackjack-web-9.9.9/{name}") == data, f"{name} changed in the zip")
        licence = z.read("blackjack-web-9.9.9/LICENSE.txt").decode()
        for name in [*page, "LICENSE.txt"]:
            plain = z.read(f"blackjack-web-9.9.9/{name}")
            gz = z.read(f"blackjack-web-9.9.9/{name}.gz")
            check(gzip.decompress(gz) == plain, f"{name}.gz is not {name}")
            check(gz[3] & 0x08 == 0 and gz[4:8] == b"\0\0\0\0" and gz[8] == 2,
                  f"{name}.gz keeps a name or a time, or is not -9")
            br = subprocess.run(["brotli", "-d", "-c"], input=z.read(f"blackjack-web-9.9.9/{name}.br"),
                                capture_output=True, check=True).stdout
            check(br == plain, f"{name}.br is not {name}")
    for needle in ("MIT License", "the blackjack authors", "console-data",
                   "GNU GENERAL PUBLIC LICENSE", "Version 2, June 1991"):
        check(needle in licence, f"LICENSE.txt lacks {needle!r}")

    os.remove(folder / "index.html")
    got = make_zip(folder, Path(scratch, "c.zip"))
    check(got.returncode != 0 and "index.html is missing" in got.stderr,
          f"a folder without its page gave {got.returncode} {got.stderr!r}")
print("package.web_zip: ok")
