"""Reads the 8-bit RGB PNG Ghostscript's png16m device writes and checks the printed test page: red at
the centre, white near the corners, and a square: the job draws it a fifth of the printable width wide,
which on the landscape page is its long side."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = previous[x]
            c = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def pixel(rows, x, y):
    return tuple(rows[y][x * 3:x * 3 + 3])


def main():
    width, height, rows = read_png(sys.argv[1])
    cx, cy = width // 2, height // 2
    ok = True
    if pixel(rows, cx, cy) != (255, 0, 0):
        print("centre is", pixel(rows, cx, cy))
        ok = False
    for x, y in ((width // 8, height // 8), (width * 7 // 8, height * 7 // 8)):
        if pixel(rows, x, y) != (255, 255, 255):
            print("near corner", (x, y), "is", pixel(rows, x, y))
            ok = False
    across = sum(1 for x in range(width) if pixel(rows, x, cy) == (255, 0, 0))
    down = sum(1 for y in range(height) if pixel(rows, cx, y) == (255, 0, 0))
    long = max(width, height)
    for run in (across, down):
        if not (long * 0.17 <= run <= long * 0.21):
            print("red runs of", across, "and", down, "pixels on a page of", width, "x", height)
            ok = False
            break
    return 0 if ok else 1


sys.exit(main())
