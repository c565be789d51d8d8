#!/usr/bin/env python3
"""Writes pencil-hatching.svg beside this script: graphite hatching on paper, the texture the sketch
effect lays over its shading (resource 2173). Diagonal strokes in overlapping patches over a paper grain.
The picture is resampled to each sketched image's size, so only its look matters. The strokes come from
a fixed seed: running the script again gives the same file.

Usage: python3 resources/pictures/pencil-hatching.py
"""

import math
import os
import random

WIDTH, HEIGHT = 640, 448  # about the 1.43 aspect of a scanned sheet
PAPER = "#8E8E8E"  # mid grey: the overlay leaves the shading's tone where there is no stroke


def strokes(rng):
    """(x1, y1, x2, y2, width, opacity, grey) of every stroke: patches of parallel strokes, lower left
    to upper right, each patch at its own slant."""
    out = []
    for _ in range(150):
        cx, cy = rng.uniform(-20, WIDTH + 20), rng.uniform(-20, HEIGHT + 20)
        angle = math.radians(rng.uniform(35, 55))
        length = rng.uniform(40, 110)
        spacing = rng.uniform(2.5, 4.5)
        count = rng.randint(6, 16)
        grey = rng.randint(40, 80)
        dx, dy = math.cos(angle), -math.sin(angle)
        nx, ny = -dy, dx
        for i in range(count):
            offset = (i - count / 2) * spacing + rng.uniform(-0.6, 0.6)
            half = length / 2 * rng.uniform(0.7, 1.0)
            x, y = cx + nx * offset, cy + ny * offset
            out.append((x - dx * half, y - dy * half, x + dx * half, y + dy * half, rng.uniform(0.6, 1.4),
                        rng.uniform(0.15, 0.45), grey))
    return out


def main():
    rng = random.Random(2173)
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        "<!-- Made by pencil-hatching.py; edit the script, not this file. -->",
        '<filter id="grain" x="0" y="0" width="1" height="1">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="7"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0.25 0.25 0.25 0 -0.25"/>'
        "</filter>",
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{PAPER}"/>',
        f'<rect width="{WIDTH}" height="{HEIGHT}" filter="url(#grain)"/>',
        '<g stroke-linecap="round">',
    ]
    for x1, y1, x2, y2, width, opacity, grey in strokes(rng):
        colour = f"#{grey:02X}{grey:02X}{grey:02X}"
        lines.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
                     f'stroke-width="{width:.2f}" stroke-opacity="{opacity:.2f}"/>')
    lines += ["</g>", "</svg>", ""]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pencil-hatching.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
