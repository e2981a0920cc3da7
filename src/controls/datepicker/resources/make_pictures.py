#!/usr/bin/env python3
"""Draws the date picker's own pictures: the drop button face and its arrow, and the
calendar's month and year arrows. Run once; the PNGs are committed."""
import struct
import zlib

WHITE = (255, 255, 255)
DARK = (64, 64, 64)


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def inside(p, tri):
    def side(a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
    s = [side(tri[i], tri[(i + 1) % 3]) for i in range(3)]
    return all(v >= 0 for v in s) or all(v <= 0 for v in s)


def triangle(path, width, height, tri, colour):
    """A filled triangle on a clear ground, edges smoothed by 4 x 4 samples."""
    def pixel(x, y):
        hits = sum(inside((x + (i + 0.5) / 4, y + (j + 0.5) / 4), tri) for i in range(4) for j in range(4))
        return colour + (round(255 * hits / 16),)
    write_png(path, width, height, pixel)


def drop_face(path):
    """A light button face with a grey rim."""
    def pixel(x, y):
        if x in (0, 15) or y in (0, 15):
            return (160, 160, 160, 255)
        level = round(250 - 30 * y / 15)
        return (level, level, level, 255)
    write_png(path, 16, 16, pixel)


drop_face("drop_face.png")
triangle("drop_arrow.png", 12, 12, [(2, 4), (10, 4), (6, 9)], DARK)
triangle("month_prev.png", 24, 24, [(16, 5), (16, 19), (7, 12)], WHITE)
triangle("month_next.png", 24, 24, [(8, 5), (8, 19), (17, 12)], WHITE)
triangle("year_up.png", 16, 10, [(3, 8), (13, 8), (8, 2)], WHITE)
triangle("year_down.png", 16, 10, [(3, 2), (13, 2), (8, 8)], WHITE)
