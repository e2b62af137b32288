#!/usr/bin/env python3
"""Makes the picture beside the installer's finish page (NSIS's
MUI_WELCOMEFINISHPAGE_BITMAP): 164 x 314, the program's icon on its light
primary colour, as an uncompressed 24-bit BMP.

    make_installer_bitmap.py RSVG_CONVERT SOURCE.svg OUTPUT.bmp
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host",
                                "win32"))
from make_icon import render_rgba  # noqa: E402

WIDTH, HEIGHT = 164, 314
ICON, ICON_TOP = 96, 56
BACKGROUND = (0xD9, 0xE2, 0xFF)  # the icon's own dial colour


def main():
    rsvg, source, output = sys.argv[1:4]
    rows = render_rgba(rsvg, source, ICON)

    left = (WIDTH - ICON) // 2
    picture = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    for y, row in enumerate(rows):
        for x in range(ICON):
            r, g, b, a = row[x * 4:x * 4 + 4]
            picture[ICON_TOP + y][left + x] = tuple(
                (value * a + back * (255 - a) + 127) // 255
                for value, back in zip((r, g, b), BACKGROUND))

    stride = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(picture):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(output, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        f.write(header + pixels)


if __name__ == "__main__":
    main()
