# SPDX-License-Identifier: MIT
"""Releases anyone can rebuild: the sources (the last commit, with the changes not yet
committed) copied into two folders of different names and depths, and `make deb` and
`make dist` run in both at once, under different umasks, locales and time zones, one of
them with its clock a year and a bit ahead (libfaketime). The .deb, the source tarball and
the web zip must come out the same, byte for byte. Where diffoscope is installed it shows
what differs.

Usage: reproducible_test.py SOURCE_DIR VERSION (JOBS: each build's jobs, 4 by default)
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source, version = Path(sys.argv[1]), sys.argv[2]
jobs = os.environ.get("JOBS", "4")
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

# Each build's folder, umask and environment.
BUILDS = [
    ("a/blackjack", 0o022, {"LC_ALL": "C", "TZ": "UTC"}),
    ("second/deeper/folder/bj", 0o077, {"LC_ALL": "C.UTF-8", "TZ": "Asia/Kathmandu",
                                        "LANG": "es_ES.UTF-8"}),
]
if os.path.exists(FAKETIME):
    BUILDS[1][2].update(LD_PRELOAD=FAKETIME, FAKETIME="+400d", DONT_FAKE_MONOTONIC="1")


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def copy_sources(to):
    """A clone of the last commit with the uncommitted changes to tracked files applied."""
    to.parent.mkdir(parents=True)
    subprocess.run(["git", "clone", "--quiet", "--no-local", "--no-hardlinks", str(source), str(to)],
                   check=True)
    diff = subprocess.run(["git", "-C", str(source), "diff", "HEAD", "--binary"],
                          capture_output=True, check=True).stdout
    if diff:
        subprocess.run(["git", "-C", str(to), "apply", "--whitespace=nowarn"], input=diff, check=True)


def releases(folder):
    return {
        "deb": glob.glob(str(folder / "build-deb" / "blackjack_*.deb")),
        "tarball": [str(folder / "dist" / f"blackjack-{version}.tar.gz")],
        "zip": [str(folder / "dist" / f"blackjack-web-{version}.zip")],
    }


with tempfile.TemporaryDirectory(prefix="blackjack-reproducible-") as scratch:
    folders, running = [], []
    for where, umask, env in BUILDS:
        folder = Path(scratch, where)
        copy_sources(folder)
        folders.append(folder)
        log = open(Path(scratch, f"build-{len(folders)}.log"), "w")
        running.append((subprocess.Popen(
            ["sh", "-c", f"umask {umask:03o} && make deb && make dist"], cwd=folder,
            env={**os.environ, "JOBS": jobs, **env}, stdout=log, stderr=subprocess.STDOUT), log))
    for (process, log), folder in zip(running, folders):
        status = process.wait(timeout=1500)
        log.close()
        if status != 0:
            print(Path(log.name).read_text()[-6000:])
        check(status == 0, f"the build in {folder} failed ({status})")

    first, second = (releases(f) for f in folders)
    differ = []
    for kind in first:
        check(len(first[kind]) == 1 and os.path.exists(first[kind][0]), f"no {kind}: {first[kind]}")
        a, b = first[kind][0], second[kind][0]
        check(os.path.basename(a) == os.path.basename(b), f"{kind}: {a} and {b}")
        if Path(a).read_bytes() != Path(b).read_bytes():
            differ.append(os.path.basename(a))
            if shutil.which("diffoscope"):
                out = subprocess.run(["diffoscope", "--text", "-", a, b], capture_output=True, text=True)
                print(out.stdout[-20000:])
        else:
            print(f"{os.path.basename(a)}: the same {os.path.getsize(a)} bytes")
    check(not differ, f"two builds differ in {differ}")
print("package.reproducible: ok")
