#!/usr/bin/env python3
"""Writes the program's Windows icon (.ico) from the 32 x 32 XPM picture that the windows show.

The icon holds the picture at 32 x 32 and, for displays scaled to 200 %, doubled to 64 x 64 pixel
for pixel, each as a 32-bit bitmap with its mask. Only the standard library is used, and the same
picture always gives the same bytes.

Usage: make-ico.py PICTURE.xpm OUTPUT.ico
"""

import re
import struct
import sys
from pathlib import Path

SCALES = (1, 2)


def read_xpm(path):
    """The picture as rows of (blue, green, red, alpha) tuples."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', Path(path).read_text(encoding="ascii"))
    width, height, colours, per_pixel = (int(n) for n in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            red, green, blue = (int(value[i:i + 2], 16) for i in (1, 3, 5))
            palette[key] = (blue, green, red, 255)
        else:
            sys.exit(f"make-ico.py: colour {value!r} is not #RRGGBB or None")
    rows = []
    for line in strings[1 + colours:1 + colours + height]:
        pixels = range(0, width * per_pixel, per_pixel)
        rows.append([palette[line[i:i + per_pixel]] for i in pixels])
    if len(rows) != height or any(len(row) != width for row in rows):
        sys.exit("make-ico.py: the picture's rows do not match its size")
    return rows


def scaled(rows, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in rows for _ in range(factor)]


def bitmap(rows):
    """One icon image: a BITMAPINFOHEADER of twice the height, the colours bottom-up, the mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes(pixel) for row in reversed(rows) for pixel in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    rows = read_xpm(sys.argv[1])
    images = [(len(rows) * factor, bitmap(scaled(rows, factor))) for factor in SCALES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = len(out) + 16 * len(images)
    for size, data in images:
        # A size of 256 or more is written as 0; these are smaller.
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    Path(sys.argv[2]).write_bytes(out)


if __name__ == "__main__":
    main()
