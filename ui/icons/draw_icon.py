#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws baroalt's icon, a mountain with a barometer dial, from one set of shapes:
an SVG for the desktop and 16-colour palette PNGs (no anti-aliasing) at 32 and 48 pixels.
Run it from this folder after changing a shape; its outputs are committed."""
import math
import struct
import zlib

PALETTE = [
    (0, 0, 0, 0),          # transparent
    (0x2b, 0x6c, 0xb0, 255),  # sky, deep
    (0x6f, 0xb2, 0xe8, 255),  # sky, light
    (0x3d, 0x7a, 0x35, 255),  # mountain
    (0x2a, 0x55, 0x25, 255),  # mountain shade
    (0xf4, 0xf7, 0xfa, 255),  # snow, dial face
    (0x33, 0x33, 0x33, 255),  # dial rim, ticks
    (0xd6, 0x28, 0x28, 255),  # needle
    (0xb8, 0x8a, 0x2e, 255),  # brass bezel
]
TRANSPARENT, SKY_DEEP, SKY, MOUNTAIN, SHADE, WHITE, DARK, RED, BRASS = range(len(PALETTE))


def rounded_square(x, y):
    r = 5.0
    cx = min(max(x, r), 32 - r)
    cy = min(max(y, r), 32 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= width / 2
    return inside


MOUNTAIN_OUTLINE = [(1, 29), (11, 8), (15, 14), (18, 11), (31, 29)]
SNOW = [(11, 8), (8.2, 13.8), (10.5, 12.5), (12, 14), (13.4, 12.6), (15, 14)]
SHADE_SIDE = [(11, 8), (15, 14), (13, 29), (9, 29), (12.5, 15)]
DIAL = (22.5, 21.5)
TICKS = [segment(DIAL[0] + 4.6 * math.cos(a), DIAL[1] - 4.6 * math.sin(a),
                 DIAL[0] + 6.0 * math.cos(a), DIAL[1] - 6.0 * math.sin(a), 1.0)
         for a in (math.radians(d) for d in (210, 150, 90, 30, -30))]

# Back to front: (colour, shape, svg element).
LAYERS = [
    (SKY_DEEP, rounded_square, '<rect x="0" y="0" width="32" height="32" rx="5" fill="#2b6cb0"/>'),
    (SKY, lambda x, y: rounded_square(x, y) and y < 17,
     '<path d="M5 0H27A5 5 0 0 1 32 5V17H0V5A5 5 0 0 1 5 0Z" fill="#6fb2e8"/>'),
    (MOUNTAIN, lambda x, y: rounded_square(x, y) and polygon(MOUNTAIN_OUTLINE)(x, y), None),
    (SHADE, polygon(SHADE_SIDE), None),
    (WHITE, polygon(SNOW), None),
    (BRASS, circle(*DIAL, 8.5), None),
    (DARK, circle(*DIAL, 7.5), None),
    (WHITE, circle(*DIAL, 6.6), None),
    *[(DARK, tick, None) for tick in TICKS],
    (RED, segment(*DIAL, DIAL[0] + 3.6, DIAL[1] - 3.9, 1.4), None),
    (DARK, circle(*DIAL, 1.3), None),
]


def svg():
    def path(points, colour):
        d = "M" + " L".join(f"{x:g} {y:g}" for x, y in points) + " Z"
        r, g, b, _ = PALETTE[colour]
        return f'<path d="{d}" fill="#{r:02x}{g:02x}{b:02x}"/>'

    def disc(r, colour):
        red, g, b, _ = PALETTE[colour]
        return f'<circle cx="{DIAL[0]:g}" cy="{DIAL[1]:g}" r="{r:g}" fill="#{red:02x}{g:02x}{b:02x}"/>'

    parts = [LAYERS[0][2], LAYERS[1][2],
             '<clipPath id="icon"><rect width="32" height="32" rx="5"/></clipPath>',
             f'<g clip-path="url(#icon)">{path(MOUNTAIN_OUTLINE, MOUNTAIN)}</g>',
             path(SHADE_SIDE, SHADE), path(SNOW, WHITE),
             disc(8.5, BRASS), disc(7.5, DARK), disc(6.6, WHITE)]
    for d in (210, 150, 90, 30, -30):
        a = math.radians(d)
        parts.append(f'<line x1="{DIAL[0] + 4.6 * math.cos(a):.2f}" y1="{DIAL[1] - 4.6 * math.sin(a):.2f}" '
                     f'x2="{DIAL[0] + 6.0 * math.cos(a):.2f}" y2="{DIAL[1] - 6.0 * math.sin(a):.2f}" '
                     'stroke="#333333" stroke-width="1" stroke-linecap="round"/>')
    parts.append(f'<line x1="{DIAL[0]:g}" y1="{DIAL[1]:g}" x2="{DIAL[0] + 3.6:g}" y2="{DIAL[1] - 3.9:g}" '
                 'stroke="#d62828" stroke-width="1.4" stroke-linecap="round"/>')
    parts.append(disc(1.3, DARK))
    body = "\n  ".join(parts)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- SPDX-License-Identifier: MIT -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f'  <title>baroalt</title>\n  {body}\n</svg>\n')


def raster(size):
    scale = 32 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            x, y = (px + 0.5) * scale, (py + 0.5) * scale
            colour = TRANSPARENT
            for c, inside, _ in LAYERS:
                if inside(x, y):
                    colour = c
            row.append(colour)
        rows.append(row)
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    size = len(rows)
    palette = PALETTE + [(0, 0, 0, 255)] * (16 - len(PALETTE))
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)  # 4-bit palette: 16 colours
    data = b""
    for row in rows:
        packed = bytearray()
        for i in range(0, size, 2):
            packed.append(row[i] << 4 | (row[i + 1] if i + 1 < size else 0))
        data += b"\0" + bytes(packed)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
            + chunk(b"tRNS", bytes(c[3] for c in palette))
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("baroalt.svg", "w", encoding="utf-8") as f:
        f.write(svg())
    for size in (32, 48):
        with open(f"baroalt-{size}.png", "wb") as f:
            f.write(png(raster(size)))
