#!/usr/bin/env python3
"""Cuts the square middle out of a screenshot of the home menu and writes it
as the web app's icons, icon-<side>.png for each side given.

Usage: make-icons.py SHOT.png OUT_DIR SIDE...
Only the standard library: PNG read (8-bit RGB/RGBA, as screenshot writes)
and written with zlib, scaled by box filtering."""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make-icons: {path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f"make-icons: {path}: only 8-bit RGB or RGBA is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, side, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    width, height, rows = read_png(sys.argv[1])
    square = min(width, height)
    left, top = (width - square) // 2, (height - square) // 2
    for side in map(int, sys.argv[3:]):
        out = []
        for y in range(side):
            y0, y1 = top + y * square // side, top + max((y + 1) * square // side, y * square // side + 1)
            line = []
            for x in range(side):
                x0 = left + x * square // side
                x1 = left + max((x + 1) * square // side, x * square // side + 1)
                px = [rows[j][i] for j in range(y0, y1) for i in range(x0, x1)]
                line.append(tuple(sum(p[k] for p in px) // len(px) for k in range(3)))
            out.append(line)
        write_png(f"{sys.argv[2]}/icon-{side}.png", side, out)


main()
