#!/usr/bin/env python3
"""Makes the executable's icon: one 48 x 48, 32-bit image from the SVG.

    make_icon.py RSVG_CONVERT SOURCE.svg OUTPUT.ico

rsvg-convert renders the SVG to an 8-bit RGBA PNG; the PNG is decoded here and
written as an uncompressed 32-bit DIB (BGRA rows bottom-up, then the 1-bit
AND mask), the form every Windows version reads.
"""
import struct
import subprocess
import sys
import zlib

SIZE = 48


def read_png_rgba(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit("expected an 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def render_rgba(rsvg, source, size):
    """The SVG rendered size x size: its RGBA rows, top first."""
    png = subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-f", "png", source],
                         check=True, capture_output=True).stdout
    width, height, rows = read_png_rgba(png)
    if (width, height) != (size, size):
        sys.exit(f"rendered {width}x{height}, expected {size}x{size}")
    return rows


def main():
    rsvg, source, output = sys.argv[1:4]
    rows = render_rgba(rsvg, source, SIZE)

    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((SIZE + 31) // 32) * 4
    mask = bytes(mask_stride * SIZE)  # all opaque: the alpha channel decides
    dib = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask),
                      0, 0, 0, 0) + pixels + mask

    icon = struct.pack("<HHH", 0, 1, 1)
    icon += struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(dib), 6 + 16)
    with open(output, "wb") as f:
        f.write(icon + dib)


if __name__ == "__main__":
    main()
