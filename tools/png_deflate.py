#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Rewrites a PNG with its image data deflated at the highest level (the C++ writers store
it uncompressed), so an installed icon takes a few kilobytes instead of hundreds.

usage: png_deflate.py IN.png OUT.png
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    pos = len(SIGNATURE)
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip())
    data = open(argv[1], "rb").read()
    if not data.startswith(SIGNATURE):
        sys.exit(f"png_deflate: {argv[1]} is not a PNG file")
    parts = list(chunks(data))
    pixels = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    out = [SIGNATURE]
    for kind, body in parts:
        if kind == b"IDAT":
            if pixels is not None:
                out.append(chunk(b"IDAT", zlib.compress(pixels, 9)))
                pixels = None
        else:
            out.append(chunk(kind, body))
    with open(argv[2], "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main(sys.argv)
