#!/usr/bin/env python3
"""Draws the image viewer's icons (32 x 32, 32-bit ICO files) into resources/images.

The shapes are simple geometry, filled with 4 x 4 supersampling for smooth edges. Run it from
the repository root; the files it writes are committed, so the build does not need it.
"""
import math
import os
import struct
import sys

SIZE = 32
SAMPLES = 4


def convex(points):
    """Inside test of a convex polygon given clockwise or anticlockwise."""
    def inside(x, y):
        sign = 0
        for i in range(len(points)):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % len(points)]
            cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
            if cross != 0:
                s = 1 if cross > 0 else -1
                if sign == 0:
                    sign = s
                elif s != sign:
                    return False
        return True
    return inside


def rect(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        px, py = x1 + t * dx, y1 + t * dy
        return math.hypot(x - px, y - py) <= width / 2
    return inside


def arc(cx, cy, r_in, r_out, start_deg, end_deg):
    """Ring piece from start to end angle (degrees, 0 = right, counted clockwise on screen)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start_deg <= a <= end_deg
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def render(shape, rgb):
    """Rows top to bottom of (r, g, b, a)."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row.append(rgb + (alpha,))
        rows.append(row)
    return rows


def ico(rows):
    pixels = bytearray()
    for row in reversed(rows):            # bottom-up
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask = bytes(4 * SIZE)                # transparency comes from the alpha channel
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    image = header + bytes(pixels) + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


DARK = (0x2b, 0x4a, 0x6b)
RED = (0xc8, 0x28, 0x28)
GREEN = (0x2e, 0x8b, 0x3a)

ICONS = {
    'playButton.ico': (convex([(9, 6), (26, 16), (9, 26)]), DARK),
    'stopButton.ico': (rect(8, 8, 24, 24), DARK),
    'prevButton.ico': (union(rect(6, 7, 9.5, 25), convex([(25, 7), (11, 16), (25, 25)])), DARK),
    'nextButton.ico': (union(rect(22.5, 7, 26, 25), convex([(7, 7), (21, 16), (7, 25)])), DARK),
    'speedButton.ico': (union(convex([(5, 8), (15.5, 16), (5, 24)]),
                              convex([(16, 8), (26.5, 16), (16, 24)])), DARK),
    # Circle with an arrowhead: the list starts again after its end.
    'repeatButton.ico': (union(arc(16, 16, 7, 10.5, 40, 360),
                               convex([(21, 5), (30, 9), (22, 15)])), DARK),
    # A straight arrow: the list runs once.
    'non-repeatButton.ico': (union(rect(4, 14, 20, 18), convex([(19, 8), (28, 16), (19, 24)])), DARK),
    'deleteIcon.ico': (union(segment(8, 8, 24, 24, 4), segment(24, 8, 8, 24, 4)), RED),
    'checkIcon.ico': (union(segment(7, 17, 13, 23, 4), segment(13, 23, 25, 9, 4)), GREEN),
    'uncheckIcon.ico': (minus(rect(7, 7, 25, 25), rect(9.5, 9.5, 22.5, 22.5)), DARK),
}


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join('resources', 'images')
    os.makedirs(target, exist_ok=True)
    for name, (shape, colour) in ICONS.items():
        with open(os.path.join(target, name), 'wb') as f:
            f.write(ico(render(shape, colour)))


if __name__ == '__main__':
    main()
