#!/usr/bin/python3
"""Probes pdftoppm's rendering of the PDF writer's interop scene (PdfWriterInteropTests.cpp), 200 x 200
pixels: prints each probe and exits 1 when a colour lies outside its tolerance.
    pdf-probes.py page.ppm"""
import sys

# (name, x, y, (r, g, b), tolerance)
PROBES = [
    ("red fill", 25, 25, (255, 0, 0), 2),
    ("half-alpha red over white", 75, 25, (255, 127, 127), 2),
    ("green outline", 110, 30, (0, 255, 0), 2),
    ("inside the outline", 130, 30, (255, 255, 255), 2),
    ("yellow inside the clip", 175, 30, (255, 255, 0), 2),
    ("outside the clip", 157, 12, (255, 255, 255), 2),
    ("gradient start", 11, 75, (255, 0, 0), 12),
    ("gradient middle", 60, 75, (126, 0, 129), 12),
    ("gradient end", 108, 75, (0, 0, 255), 12),
    ("mirrored gradient, own start", 135, 75, (255, 0, 0), 15),
    ("mirrored gradient, own end", 165, 75, (0, 0, 255), 15),
    ("mirrored gradient, before", 121, 75, (140, 0, 115), 15),
    ("mirrored gradient, after", 179, 75, (115, 0, 140), 15),
    ("pattern tile 1 red", 11, 102, (255, 0, 0), 10),
    ("pattern tile 1 blue", 16, 102, (0, 0, 255), 10),
    ("pattern tile 2 red", 19, 110, (255, 0, 0), 10),
    ("pattern tile 4 blue", 40, 114, (0, 0, 255), 10),
    ("fading red start", 61, 115, (255, 6, 6), 12),
    ("fading red end", 119, 115, (255, 253, 253), 12),
    ("fading red middle", 90, 115, (255, 130, 130), 12),
    ("radial centre", 160, 115, (255, 0, 0), 15),
    ("radial outside", 131, 101, (0, 0, 255), 12),
    ("picture top", 30, 155, (0, 255, 0), 2),
    ("picture transparent bottom", 30, 185, (255, 255, 255), 2),
    ("jpeg red", 64, 158, (255, 0, 0), 30),
    ("jpeg blue", 88, 158, (0, 0, 255), 30),
    # poppler turns CMYK into RGB by its own ink model: pure CMYK red and blue come out as these.
    ("cmyk jpeg red", 104, 158, (236, 27, 35), 30),
    ("cmyk jpeg blue", 128, 158, (45, 48, 145), 30),
    ("gray jpeg", 148, 158, (102, 102, 102), 10),
    ("picture encoded as jpeg, red", 164, 174, (255, 0, 0), 30),
    ("picture encoded as jpeg, blue", 188, 174, (0, 0, 255), 30),
    ("page corner", 198, 140, (255, 255, 255), 0),
]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("%s: not an 8-bit P6 file" % path)
    return int(fields[1]), int(fields[2]), data[at:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    failed = False
    if (width, height) != (200, 200):
        print("  page is %d x %d pixels, expected 200 x 200" % (width, height))
        failed = True
    for name, x, y, want, tolerance in PROBES:
        if x >= width or y >= height:
            print("  %-32s (%3d, %3d) outside the page" % (name, x, y))
            failed = True
            continue
        at = (y * width + x) * 3
        got = tuple(pixels[at:at + 3])
        ok = all(abs(g - w) <= tolerance for g, w in zip(got, want))
        failed |= not ok
        print("  %s %-32s (%3d, %3d) %s, want %s within %d" % ("ok  " if ok else "FAIL", name, x, y, got, want,
                                                              tolerance))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
