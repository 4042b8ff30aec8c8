#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the AppStream metainfo from its template, with the releases of the Debian
changelog in place of the template's empty <releases/>: each entry's version, its date (in
UTC) and its items, newest first, as the changelog has them.

usage: metainfo.py TEMPLATE CHANGELOG OUT
"""

import email.utils
import re
import sys
from datetime import timezone
from xml.sax.saxutils import escape

HEADER = re.compile(r"^\S+ \(([^)]+)\) ")
TRAILER = re.compile(r"^ -- .+?  (.+)$")


def releases(changelog):
    """[(version, 'YYYY-MM-DD', [item, ...])] of the changelog, newest first."""
    found, version, items = [], None, []
    for line in changelog.splitlines():
        if m := HEADER.match(line):
            version, items = m.group(1), []
        elif line.startswith("  * "):
            items.append(line[4:].strip())
        elif line.startswith("    ") and items:
            items[-1] += " " + line.strip()
        elif (m := TRAILER.match(line)) and version:
            when = email.utils.parsedate_to_datetime(m.group(1)).astimezone(timezone.utc)
            found.append((version, when.strftime("%Y-%m-%d"), items))
            version = None
    if not found:
        sys.exit("metainfo: no entry in the changelog")
    return found


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.strip())
    template, changelog, out = argv[1:]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    with open(changelog, encoding="utf-8") as f:
        entries = releases(f.read())
    lines = ["<releases>"]
    for version, date, items in entries:
        lines.append(f'    <release version="{escape(version)}" date="{date}">')
        lines.append("      <description>")
        lines.append("        <ul>")
        lines += [f"          <li>{escape(item)}</li>" for item in items]
        lines.append("        </ul>")
        lines.append("      </description>")
        lines.append("    </release>")
    lines.append("  </releases>")
    if text.count("<releases/>") != 1:
        sys.exit(f"metainfo: {template} should hold one empty <releases/>")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.replace("<releases/>", "\n".join(lines)))


if __name__ == "__main__":
    main(sys.argv)
