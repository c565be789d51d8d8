#!/usr/bin/env python3
"""Makes the 57 built-in pattern tiles of the pattern browser as GIF files.

Usage: MakePatternTiles.py OUT

Every tile is drawn here from a few geometric families (checks, stripes, dots, grids, bricks, zigzags,
waves, scales, diamonds, plaids, weaves and hatchings) in the program's colour pairs. Writes OUT/2229.gif
to OUT/2285.gif and OUT/PatternTiles.rc, which names them as RCDATA resources 2229 to 2285.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

FIRST = 2229
COUNT = 57

# Ground and ink colour pairs.
PAIRS = [
    ((255, 255, 255), (40, 40, 40)),
    ((250, 235, 215), (178, 34, 34)),
    ((225, 240, 255), (30, 90, 170)),
    ((240, 255, 235), (34, 139, 34)),
    ((255, 250, 205), (218, 140, 0)),
    ((245, 230, 255), (128, 60, 160)),
    ((30, 30, 40), (0, 200, 220)),
    ((255, 228, 235), (220, 60, 120)),
    ((60, 40, 30), (230, 200, 150)),
    ((210, 210, 210), (90, 90, 90)),
]


def checks(draw, size, ground, ink, k):
    cell = size // (2 + k % 3)
    for y in range(0, size, cell):
        for x in range(0, size, cell):
            if (x // cell + y // cell) % 2:
                draw.rectangle([x, y, x + cell - 1, y + cell - 1], fill=ink)


def stripes(draw, size, ground, ink, k):
    band = max(2, size // (4 + k % 4))
    for p in range(0, size, 2 * band):
        if k % 2:
            draw.rectangle([p, 0, p + band - 1, size - 1], fill=ink)
        else:
            draw.rectangle([0, p, size - 1, p + band - 1], fill=ink)


def diagonals(draw, size, ground, ink, k):
    width = 2 + k % 4
    step = size // 2
    for offset in range(-size, 2 * size, step):
        if k % 2:
            draw.line([(offset, 0), (offset + size, size)], fill=ink, width=width)
        else:
            draw.line([(offset, size), (offset + size, 0)], fill=ink, width=width)


def dots(draw, size, ground, ink, k):
    count = 2 + k % 3
    cell = size / count
    radius = cell * (0.2 + 0.08 * (k % 3))
    for row in range(count):
        for column in range(count):
            cx = (column + 0.5 + (0.5 if row % 2 and k % 2 else 0)) * cell
            cy = (row + 0.5) * cell
            for dx in (-size, 0, size):
                draw.ellipse([cx + dx - radius, cy - radius, cx + dx + radius, cy + radius], fill=ink)


def grid(draw, size, ground, ink, k):
    cell = size // (2 + k % 3)
    width = 1 + k % 2
    for p in range(0, size, cell):
        draw.rectangle([p, 0, p + width - 1, size - 1], fill=ink)
        draw.rectangle([0, p, size - 1, p + width - 1], fill=ink)


def bricks(draw, size, ground, ink, k):
    rows = 4
    height = size // rows
    length = size // 2
    for row in range(rows):
        y = row * height
        draw.rectangle([0, y, size - 1, y], fill=ink)
        shift = (length // 2) if row % 2 else 0
        for x in range(shift, size + length, length):
            draw.rectangle([x % size, y, x % size, y + height - 1], fill=ink)


def zigzag(draw, size, ground, ink, k):
    teeth = 2 + k % 3
    step = size / teeth
    for band in range(0, size, size // 2):
        points = []
        for i in range(teeth * 2 + 1):
            points.append((i * step / 2, band + (size // 4 if i % 2 else 0)))
        draw.line(points, fill=ink, width=2 + k % 3)


def waves(draw, size, ground, ink, k):
    periods = 1 + k % 2
    for band in range(0, size, size // 4):
        points = [(x, band + size / 10 * math.sin(2 * math.pi * periods * x / size)) for x in range(size + 1)]
        draw.line(points, fill=ink, width=2)


def scales(draw, size, ground, ink, k):
    r = size // 4
    for row in range(-1, 5):
        for column in range(-1, 3):
            cx = column * 2 * r + (r if row % 2 else 0)
            cy = row * r
            draw.arc([cx - r, cy - r, cx + r, cy + r], 0, 180, fill=ink, width=2)


def diamonds(draw, size, ground, ink, k):
    half = size // 2
    for cx, cy in ((half, half), (0, 0), (size, 0), (0, size), (size, size)):
        reach = half * (0.5 + 0.15 * (k % 3))
        draw.polygon([(cx, cy - reach), (cx + reach, cy), (cx, cy + reach), (cx - reach, cy)], fill=ink)


def plaid(draw, size, ground, ink, k):
    light = tuple((g + i) // 2 for g, i in zip(ground, ink))
    band = size // 4
    draw.rectangle([0, band, size - 1, 2 * band - 1], fill=light)
    draw.rectangle([band, 0, 2 * band - 1, size - 1], fill=light)
    draw.rectangle([3 * band, 0, 3 * band + 1, size - 1], fill=ink)
    draw.rectangle([0, 3 * band, size - 1, 3 * band + 1], fill=ink)


def weave(draw, size, ground, ink, k):
    cell = size // 4
    for row in range(4):
        for column in range(4):
            x, y = column * cell, row * cell
            if (row + column) % 2:
                draw.rectangle([x + 1, y + cell // 4, x + cell - 2, y + 3 * cell // 4], fill=ink)
            else:
                draw.rectangle([x + cell // 4, y + 1, x + 3 * cell // 4, y + cell - 2], fill=ink)


def hatching(draw, size, ground, ink, k):
    step = size // (3 + k % 3)
    for offset in range(-size, 2 * size, step):
        draw.line([(offset, 0), (offset + size, size)], fill=ink, width=1)
        draw.line([(offset, size), (offset + size, 0)], fill=ink, width=1)


FAMILIES = [checks, stripes, diagonals, dots, grid, bricks, zigzag, waves, scales, diamonds, plaid, weave, hatching]
SIZES = [16, 24, 32]


def tile(index):
    family = FAMILIES[index % len(FAMILIES)]
    variant = index // len(FAMILIES)
    ground, ink = PAIRS[(index * 3 + variant * 7) % len(PAIRS)]
    size = SIZES[(index + variant) % len(SIZES)]
    image = Image.new("RGB", (size, size), ground)
    family(ImageDraw.Draw(image), size, ground, ink, variant + index)
    return image.convert("P", palette=Image.ADAPTIVE, colors=16)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = []
    for index in range(COUNT):
        number = FIRST + index
        path = os.path.join(out, f"{number}.gif")
        tile(index).save(path, format="GIF")
        lines.append(f'{number} RCDATA "{os.path.abspath(path)}"')
    with open(os.path.join(out, "PatternTiles.rc"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
