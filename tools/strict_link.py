#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the page's link (emscripten's em++) with node's modules where emscripten's optimizer
looks for them, and fails it where binaryen only warns that a function named in the Asyncify
list is not in the module: that function would go uninstrumented, and the game would trap at
its first wait in the player's browser instead of failing here.

usage: strict_link.py COMMAND...
"""

import os
import subprocess
import sys

NOT_FOUND = "Asyncify onlylist contained a non-existing function name"


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__.strip())
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    result = subprocess.run(argv[1:], env=env, capture_output=True, text=True)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    if result.returncode != 0:
        return result.returncode
    if NOT_FOUND in result.stderr:
        print("strict_link: a function that can wait is not instrumented (see above)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
