#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Zips the browser edition's folder as a release file: the page's own files at the top of
the folder under PREFIX/, and LICENSE.txt (the notice, the MIT text, the GPL-2 text of the
font), each with its compressed copies (.gz, .br) for hosts that serve those. The entries go
in a fixed order and carry the same time, so the same folder gives the same zip.

usage: web_zip.py FOLDER OUT.zip PREFIX EPOCH NOTICE LICENSE GPL2
"""

import os
import sys
import time
import zipfile

from precompress import compressed

# What a static host serves; the build folder's own files (CMake's, the object files) stay.
PAGE_SUFFIXES = (".html", ".js", ".wasm", ".css", ".png", ".ico", ".svg", ".webmanifest")


def main(argv):
    if len(argv) != 8:
        sys.exit(__doc__.strip())
    folder, out, prefix, epoch, notice, licence, gpl2 = argv[1:]
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]  # zip times start in 1980
    names = sorted(n for n in os.listdir(folder)
                   if n.endswith(PAGE_SUFFIXES) and os.path.isfile(os.path.join(folder, n)))
    if "index.html" not in names:
        sys.exit(f"web_zip: {folder}/index.html is missing (did the browser build run?)")
    texts = [open(p, encoding="utf-8").read().rstrip("\n") for p in (notice, licence, gpl2)]
    separator = "\n\n" + "-" * 78 + "\n\n"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        def add(name, data):
            info = zipfile.ZipInfo(f"{prefix}/{name}", stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
            for suffix, copy in compressed(data).items():
                info = zipfile.ZipInfo(f"{prefix}/{name}{suffix}", stamp)
                info.compress_type = zipfile.ZIP_STORED  # already as small as it gets
                info.external_attr = 0o644 << 16
                z.writestr(info, copy)

        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                add(name, f.read())
        add("LICENSE.txt", (separator.join(texts) + "\n").encode())
    print(out)


if __name__ == "__main__":
    main(sys.argv)
