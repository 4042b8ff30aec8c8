#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's service worker from its template: the release's name (the version and
a digest of the files) and every file it keeps offline with its SHA-384 integrity, the page
itself (index.html) also under the folder's own address "./".

usage: service_worker.py TEMPLATE OUT VERSION FOLDER FILE...
"""

import base64
import hashlib
import json
import os
import sys


def integrity(path):
    with open(path, "rb") as f:
        return "sha384-" + base64.b64encode(hashlib.sha384(f.read()).digest()).decode()


def main(argv):
    if len(argv) < 6:
        sys.exit(__doc__.strip())
    template, out, version, folder, names = argv[1], argv[2], argv[3], argv[4], argv[5:]
    if "index.html" not in names:
        sys.exit("service_worker: the page, index.html, must be among the files")
    files = {"./": integrity(os.path.join(folder, "index.html"))}
    files.update((name, integrity(os.path.join(folder, name))) for name in names)
    digest = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:12]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for mark, value in (("'@RELEASE@'", json.dumps(f"{version}-{digest}")),
                        ("'@FILES@'", json.dumps(files, indent=2))):
        if text.count(mark) != 1:
            sys.exit(f"service_worker: {template} should hold {mark} once")
        text = text.replace(mark, value)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
