#!/usr/bin/python3
"""Draws the page's icons: a red rounded square with the five pips of a die
in white, as SVG and as PNG at the sizes browsers install from.

    scripts/make-icons.py        writes web/icons/icon.svg, icon-192.png, icon-512.png
"""
import os
import struct
import zlib

RED = (0xB3, 0x26, 0x1E)
WHITE = (0xFF, 0xFF, 0xFF)
CORNER = 0.18          # of the side
PIPS = [(0.3, 0.3), (0.7, 0.3), (0.5, 0.5), (0.3, 0.7), (0.7, 0.7)]
PIP_RADIUS = 0.085     # of the side


def svg():
    pips = "".join('<circle cx="%g" cy="%g" r="%g" fill="#fff"/>' % (x * 100, y * 100, PIP_RADIUS * 100)
                   for x, y in PIPS)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">'
            '<rect width="100" height="100" rx="%g" fill="#b3261e"/>%s</svg>\n' % (CORNER * 100, pips))


def coverage(side, inside):
    """Each pixel's share inside the shape, from 4 x 4 samples."""
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            hits = sum(inside((x + (i + 0.5) / 4) / side, (y + (j + 0.5) / 4) / side)
                       for i in range(4) for j in range(4))
            row.append(hits / 16)
        rows.append(row)
    return rows


def in_square(u, v):
    r = CORNER
    cx = min(max(u, r), 1 - r)
    cy = min(max(v, r), 1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def in_pip(u, v):
    return any((u - x) ** 2 + (v - y) ** 2 <= PIP_RADIUS ** 2 for x, y in PIPS)


def png(side):
    square = coverage(side, in_square)
    pip = coverage(side, in_pip)
    raw = bytearray()
    for y in range(side):
        raw.append(0)
        for x in range(side):
            p = pip[y][x]
            colour = [round(RED[i] * (1 - p) + WHITE[i] * p) for i in range(3)]
            raw.extend(colour + [round(255 * square[y][x])])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "icon.svg"), "w") as f:
        f.write(svg())
    for side in (192, 512):
        with open(os.path.join(folder, "icon-%d.png" % side), "wb") as f:
            f.write(png(side))


if __name__ == "__main__":
    main()
