#!/usr/bin/env bash
# Makes the JPEG 2000 fixtures of this folder with OpenJPEG's own encoder (opj_compress: reversible
# coding, four resolutions for the small size) from pictures of the patterns that the JPEG 2000 tests
# compute, 23 x 17 pixels.
# sub.jp2 holds the RGB picture with every component subsampled 2 x 2.
# ycc.jp2 is rgb.jp2 with its colour box saying sYCC (enumerated colour space 18 instead of 16).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import sys, struct
out = sys.argv[1]
W, H = 23, 17
def rgba(x, y):
    return ((x * 11 + y * 3) & 255, (x * 5 + y * 13 + 40) & 255, (x * y + 7) & 255, (255 - x * 9 - y * 2) & 255)
def grey(x, y):
    return (x * 7 + y * 9) & 255
def rgb16(x, y):
    return ((x * 2851 + y * 977) & 0xFFFF, (x * 613 + y * 3001 + 5000) & 0xFFFF, (x * y * 97) & 0xFFFF)
rows = range(H)
with open(f"{out}/rgb.ppm", "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (W, H))
    f.write(bytes(v for y in rows for x in range(W) for v in rgba(x, y)[:3]))
with open(f"{out}/rgba.pam", "wb") as f:
    f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (W, H))
    f.write(bytes(v for y in rows for x in range(W) for v in rgba(x, y)))
with open(f"{out}/grey.pgm", "wb") as f:
    f.write(b"P5\n%d %d\n255\n" % (W, H))
    f.write(bytes(grey(x, y) for y in rows for x in range(W)))
with open(f"{out}/rgb16.ppm", "wb") as f:
    f.write(b"P6\n%d %d\n65535\n" % (W, H))
    f.write(b"".join(struct.pack(">3H", *rgb16(x, y)) for y in rows for x in range(W)))
PY
opj_compress -i "$tmp/rgb.ppm" -o rgb.jp2 -n 4 >/dev/null
opj_compress -i "$tmp/rgba.pam" -o rgba.jp2 -n 4 >/dev/null
opj_compress -i "$tmp/grey.pgm" -o grey.jp2 -n 4 >/dev/null
opj_compress -i "$tmp/rgb16.ppm" -o rgb16.jp2 -n 4 >/dev/null
opj_compress -i "$tmp/rgb.ppm" -o sub.jp2 -n 3 -s 2,2 >/dev/null
python3 - <<'PY'
data = bytearray(open("rgb.jp2", "rb").read())
at = data.index(b"colr") + 4
assert data[at] == 1 and data[at + 3:at + 7] == (16).to_bytes(4, "big")
data[at + 3:at + 7] = (18).to_bytes(4, "big")
open("ycc.jp2", "wb").write(data)
PY
