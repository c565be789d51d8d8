#!/usr/bin/env python3
"""Compares two binary PPM or PGM pictures (maximum 255) of the same size.
Usage: compare-ppm.py <a> <b> <largest difference> <largest mean difference>
Exits 1 when a sample differs by more than the first figure or the mean by more than the second."""
import sys


def read(path):
    data = open(path, 'rb').read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    kind, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    channels = 3 if kind == b'P6' else 1
    if maximum != 255 or kind not in (b'P5', b'P6'):
        sys.exit(f'{path}: {kind} with maximum {maximum} is not handled')
    return width, height, data[at + 1:at + 1 + width * height * channels]


aw, ah, a = read(sys.argv[1])
bw, bh, b = read(sys.argv[2])
largest, mean_limit = float(sys.argv[3]), float(sys.argv[4])
if (aw, ah) != (bw, bh) or len(a) != len(b):
    sys.exit(f'sizes differ: {aw} x {ah} against {bw} x {bh}')
diffs = [abs(x - y) for x, y in zip(a, b)]
worst = max(diffs)
mean = sum(diffs) / len(diffs)
print(f'{sys.argv[2]}: {aw} x {ah}, largest difference {worst}, mean {mean:.3f}')
sys.exit(0 if worst <= largest and mean <= mean_limit else 1)
