#!/usr/bin/env python3
"""Draws the image button's default faces: three light 16x16 cells side by side
(normal, hover, pressed) in one 48x16 PNG. Run once; the PNG is committed."""
import struct
import sys
import zlib

# Top and bottom colours of each cell's vertical gradient.
FACES = [
    ((252, 252, 252), (224, 224, 224)),  # normal: light grey
    ((241, 248, 255), (200, 226, 252)),  # hover: light blue
    ((186, 218, 250), (214, 234, 254)),  # pressed: darker blue, lit from below
]


def pixel(face, y):
    top, bottom = FACES[face]
    return tuple(round(t + (b - t) * y / 15) for t, b in zip(top, bottom)) + (255,)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main(path):
    rows = b""
    for y in range(16):
        rows += b"\0" + b"".join(bytes(pixel(x // 16, y)) for x in range(48))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", 48, 16, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "command_faces.png")
