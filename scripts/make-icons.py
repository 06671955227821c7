#!/usr/bin/python3
"""Draws the program's icon: a red rounded square with the five pips of a die
in white, as SVG and as PNG at the sizes browsers install from and at the
sizes of the desktop's icon theme.

    scripts/make-icons.py               writes web/icons/icon.svg, icon-192.png, icon-512.png
    scripts/make-icons.py --hicolor DIR writes DIR/SIZExSIZE/apps/brimvale-randomizer.png for
                                        each theme size and DIR/scalable/apps/brimvale-randomizer.svg
"""
import math
import os
import sys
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


# The sizes of the desktop's icon theme (hicolor) the package installs.
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def coverage(side, inside, distance):
    """Each pixel's share inside the shape, from 4 x 4 samples. A pixel whose
    centre lies farther from the shape's edge than its corners do is wholly
    inside or outside, as all its samples would say, and is not sampled."""
    rows = []
    reach = 0.75 / side   # more than half a pixel's diagonal
    for y in range(side):
        row = []
        for x in range(side):
            edge = distance((x + 0.5) / side, (y + 0.5) / side)
            if edge > reach:
                row.append(0.0)
                continue
            if edge < -reach:
                row.append(1.0)
                continue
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


def square_distance(u, v):
    """Signed distance to the rounded square's edge (negative inside)."""
    r = CORNER
    dx = max(abs(u - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - r), 0.0)
    if dx > 0 or dy > 0:
        return math.hypot(dx, dy) - r
    return max(abs(u - 0.5), abs(v - 0.5)) - 0.5


def in_pip(u, v):
    return any((u - x) ** 2 + (v - y) ** 2 <= PIP_RADIUS ** 2 for x, y in PIPS)


def pip_distance(u, v):
    """Signed distance to the nearest pip's edge (negative inside)."""
    return min(math.hypot(u - x, v - y) for x, y in PIPS) - PIP_RADIUS


def png(side):
    square = coverage(side, in_square, square_distance)
    pip = coverage(side, in_pip, pip_distance)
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


def write_hicolor(folder):
    for side in HICOLOR_SIZES:
        apps = os.path.join(folder, "%dx%d" % (side, side), "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "brimvale-randomizer.png"), "wb") as f:
            f.write(png(side))
    scalable = os.path.join(folder, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "brimvale-randomizer.svg"), "w") as f:
        f.write(svg())


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2])
        return
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "icon.svg"), "w") as f:
        f.write(svg())
    for side in (192, 512):
        with open(os.path.join(folder, "icon-%d.png" % side), "wb") as f:
            f.write(png(side))


if __name__ == "__main__":
    main()
