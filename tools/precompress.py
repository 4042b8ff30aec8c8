#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the compressed copies a static host can serve in place of each file: FILE.gz
(gzip -9 -n: no name, no time, so the same file gives the same bytes) and FILE.br (brotli at
its highest quality), beside it.

usage: precompress.py FILE...
"""

import subprocess
import sys

# Each copy's suffix and the command that makes it from standard input.
COMMANDS = {
    ".gz": ["gzip", "-9", "-n", "-c"],
    ".br": ["brotli", "-q", "11", "-c"],
}


def compressed(data):
    """The compressed copies of `data`, by suffix."""
    copies = {}
    for suffix, command in COMMANDS.items():
        try:
            copies[suffix] = subprocess.run(command, input=data, capture_output=True,
                                            check=True).stdout
        except FileNotFoundError:
            sys.exit(f"precompress: {command[0]} is missing (Debian package {command[0]})")
        except subprocess.CalledProcessError as e:
            sys.exit(f"precompress: {command[0]} failed: {e.stderr.decode(errors='replace').strip()}")
    return copies


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__.strip())
    for name in argv[1:]:
        with open(name, "rb") as f:
            data = f.read()
        for suffix, copy in compressed(data).items():
            with open(name + suffix, "wb") as f:
                f.write(copy)


if __name__ == "__main__":
    main(sys.argv)
