#!/usr/bin/env python3
"""Writes a small uncompressed DNG: a 16-bit RGGB Bayer mosaic of a colour gradient with squares,
12-bit values, an identity colour matrix and a neutral white balance.
Usage: make-dng.py <out.dng> [width height]"""
import struct
import sys

path = sys.argv[1]
width = int(sys.argv[2]) if len(sys.argv) > 2 else 128
height = int(sys.argv[3]) if len(sys.argv) > 3 else 96

# The mosaic: red at even rows and columns, blue at odd ones, green elsewhere.
pixels = bytearray()
for y in range(height):
    for x in range(width):
        r = 300 + x * 3500 // width
        g = 300 + y * 3500 // height
        b = 3800 if (x // 16 + y // 16) % 2 else 500
        if y % 2 == 0:
            v = r if x % 2 == 0 else g
        else:
            v = g if x % 2 == 0 else b
        pixels += struct.pack('<H', v)

SHORT, LONG, RATIONAL, SRATIONAL, BYTE, ASCII = 3, 4, 5, 10, 1, 2
sizes = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SRATIONAL: 8}


def pack(kind, values):
    if kind in (BYTE, ASCII):
        return bytes(values)
    if kind == SHORT:
        return b''.join(struct.pack('<H', v) for v in values)
    if kind == LONG:
        return b''.join(struct.pack('<I', v) for v in values)
    if kind == RATIONAL:
        return b''.join(struct.pack('<II', n, d) for n, d in values)
    return b''.join(struct.pack('<ii', n, d) for n, d in values)


def text(s):
    return list(s.encode('ascii') + b'\0')


entries = [
    (254, LONG, [0]),
    (256, LONG, [width]),
    (257, LONG, [height]),
    (258, SHORT, [16]),
    (259, SHORT, [1]),
    (262, SHORT, [32803]),
    (271, ASCII, text('Quorvel')),
    (272, ASCII, text('Test Mosaic')),
    (273, LONG, [0]),  # strip offset, set below
    (274, SHORT, [1]),
    (277, SHORT, [1]),
    (278, LONG, [height]),
    (279, LONG, [len(pixels)]),
    (284, SHORT, [1]),
    (33421, SHORT, [2, 2]),
    (33422, BYTE, [0, 1, 1, 2]),
    (50706, BYTE, [1, 4, 0, 0]),
    (50708, ASCII, text('Quorvel Test Mosaic')),
    (50714, LONG, [256]),
    (50717, LONG, [4095]),
    (50721, SRATIONAL, [(1, 1), (0, 1), (0, 1), (0, 1), (1, 1), (0, 1), (0, 1), (0, 1), (1, 1)]),
    (50728, RATIONAL, [(1, 1), (1, 1), (1, 1)]),
    (50778, SHORT, [21]),
]
entries.sort()
ifd_offset = 8
ifd_size = 2 + 12 * len(entries) + 4
extra_offset = ifd_offset + ifd_size
extra = bytearray()
records = []
for tag, kind, values in entries:
    data = pack(kind, values)
    count = len(values)
    if len(data) <= 4:
        records.append((tag, kind, count, data.ljust(4, b'\0'), None))
    else:
        records.append((tag, kind, count, None, extra_offset + len(extra)))
        extra += data
        if len(extra) % 2:
            extra += b'\0'
strip_offset = extra_offset + len(extra)
out = bytearray(b'II*\0' + struct.pack('<I', ifd_offset))
out += struct.pack('<H', len(records))
for tag, kind, count, inline, offset in records:
    if tag == 273:
        inline = struct.pack('<I', strip_offset)
    out += struct.pack('<HHI', tag, kind, count)
    out += inline if inline is not None else struct.pack('<I', offset)
out += struct.pack('<I', 0)
out += extra
out += pixels
with open(path, 'wb') as f:
    f.write(out)
