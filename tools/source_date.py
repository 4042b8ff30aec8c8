#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the time of the sources, in seconds since 1970, for every time stamp a release
holds (reproducible-builds.org's SOURCE_DATE_EPOCH): the builder's own SOURCE_DATE_EPOCH if
set, else the time of the last commit when the sources are a git checkout of their own, else
the date of the newest entry of doc/changelog (a source tarball has no history).

usage: source_date.py [SOURCE_DIR]
"""

import email.utils
import os
import re
import subprocess
import sys


def last_commit(source):
    try:
        top = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if os.path.realpath(top) != os.path.realpath(source):
            return None  # unpacked inside some other repository
        return subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                              capture_output=True, text=True, check=True).stdout.strip() or None
    except (OSError, subprocess.CalledProcessError):
        return None


def newest_entry(source):
    with open(os.path.join(source, "doc", "changelog"), encoding="utf-8") as f:
        for line in f:
            if m := re.match(r"^ -- .+?  (.+)$", line):
                return str(int(email.utils.parsedate_to_datetime(m.group(1)).timestamp()))
    sys.exit("source_date: doc/changelog has no dated entry")


def main(argv):
    source = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    given = os.environ.get("SOURCE_DATE_EPOCH", "")
    if given:
        if not given.isdigit():
            sys.exit(f"source_date: SOURCE_DATE_EPOCH={given!r} is not a number of seconds")
        print(given)
    else:
        print(last_commit(source) or newest_entry(source))


if __name__ == "__main__":
    main(sys.argv)
