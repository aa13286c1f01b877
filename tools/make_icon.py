#!/usr/bin/env python3
"""Draws the game's icon: a ball of yarn wound from three strands on a night-blue tile.

Writes packaging/skein.png (256 x 256, RGBA). Plain Python, no image library: the picture is computed
pixel by pixel with 4 x 4 supersampling, so the same script always writes the same bytes.

    python3 tools/make_icon.py [OUT.png]
"""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4
BACKGROUND = (28, 36, 64)
STRANDS = [(74, 144, 226), (226, 74, 96), (92, 196, 120)]  # the runner's blue, red and green yarn
BALL_RADIUS = 0.36
CORNER = 0.18  # rounded tile corners, as a fraction of the side


def inside_tile(x, y):
    # A rounded square covering the whole image.
    cx = min(max(x, CORNER), 1 - CORNER)
    cy = min(max(y, CORNER), 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def ball_colour(x, y):
    """The yarn ball: thin strands wound along tilted great circles over a blue core, shaded as a sphere."""
    dx, dy = (x - 0.5) / BALL_RADIUS, (y - 0.47) / BALL_RADIUS
    r2 = dx * dx + dy * dy
    if r2 > 1.0:
        return None
    z = math.sqrt(1.0 - r2)
    colour = tuple(c * 0.55 for c in STRANDS[0])
    for i, strand in enumerate(STRANDS):
        angle = math.radians(20 + 55 * i)
        # Distance across this family's windings: the point's height over a tilted axis, on the sphere.
        u = dx * math.cos(angle) + dy * math.sin(angle)
        v = math.asin(max(-1.0, min(1.0, u))) / (math.pi / 2)
        wave = abs(math.cos(v * math.pi * 5.0 + i))
        if wave > 0.72:
            colour = strand
    light = 0.30 + 0.70 * max(0.0, 0.55 * z - 0.35 * dx - 0.35 * dy + 0.3)
    return tuple(min(255, int(c * light)) for c in colour)


def loose_end(x, y):
    """A loose strand leaving the ball's lower right edge in a lazy curve."""
    start = (0.5 + BALL_RADIUS * 0.80, 0.47 + BALL_RADIUS * 0.60)
    best = None
    for k in range(96):
        t = k / 95.0
        px = start[0] + 0.22 * t
        py = start[1] + 0.16 * t - 0.10 * math.sin(t * math.pi)
        d = (x - px) ** 2 + (y - py) ** 2
        if best is None or d < best:
            best = d
    return best <= 0.014 ** 2


def pixel(x, y):
    if not inside_tile(x, y):
        return (0, 0, 0, 0)
    colour = ball_colour(x, y)
    if colour is not None:
        return colour + (255,)
    if loose_end(x, y):
        return STRANDS[1] + (255,)
    return BACKGROUND + (255,)


def render():
    rows = []
    for j in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for i in range(SIZE):
            acc = [0, 0, 0, 0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    p = pixel((i + (si + 0.5) / SAMPLES) / SIZE, (j + (sj + 0.5) / SAMPLES) / SIZE)
                    for c in range(4):
                        acc[c] += p[c]
            row.extend(v // (SAMPLES * SAMPLES) for v in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "packaging/skein.png"
    with open(out, "wb") as f:
        f.write(png(render()))
    print(f"icon: wrote {out}")


if __name__ == "__main__":
    main()
