#!/usr/bin/env bash
# Image XObjects of every kind the reader decodes (JPEG from PIL, JPEG 2000 from opj_compress, Flate
# samples of 1, 4 (Indexed), 8 and 16 bits, ASCIIHex over RunLength, CCITT group 4 and group 3 one- and
# two-dimensional data from tiffcp, JBIG2 pages with their globals cut from the JBIG2 standard's example
# file, and a gray JPEG under an RGB colour space) in one PDF file that Python writes by hand: each image the reader decodes
# (PdfImageInterop.DecodesEveryImageForPeers) must equal what `pdfimages -png` extracts from the same object.
# Usage: pdf-image-interop.sh <emulator> <pdf_tests.exe> <annex-h.jbig2>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
jbig2_example=$3
interop_begin pdf-image-interop "$1" "$2" pdfimages qpdf opj_compress tiffcp /usr/bin/python3
cp "$jbig2_example" "$out/example.jbig2"
cd "$out"

/usr/bin/python3 - <<'PY'
import io, zlib, subprocess
from PIL import Image

W, H = 61, 47
rgb = Image.new("RGB", (W, H))
rgb.putdata([((x * 4) % 256, (y * 5) % 256, (x * y) % 256) for y in range(H) for x in range(W)])
rgb.save("source.ppm")
subprocess.run(["opj_compress", "-i", "source.ppm", "-o", "source.jp2"], check=True, capture_output=True)
jpeg = io.BytesIO(); rgb.save(jpeg, "JPEG", quality=90); jpeg = jpeg.getvalue()
gray_jpeg = io.BytesIO(); rgb.convert("L").save(gray_jpeg, "JPEG", quality=85); gray_jpeg = gray_jpeg.getvalue()
jp2 = open("source.jp2", "rb").read()
raw8 = rgb.tobytes()
# Samples below 0xC900: pdfimages writes full intensity (from about 0xFF80 up) as 0.
raw16 = b"".join(bytes([c * 200 // 255, (c * 7) & 255]) for c in raw8)
def pack(values, bits, width):
    out = bytearray()
    for y in range(len(values) // width):
        acc, n = 0, 0
        for v in values[y * width:(y + 1) * width]:
            acc = acc << bits | v; n += bits
            while n >= 8:
                n -= 8; out.append((acc >> n) & 255)
        if n:
            out.append((acc << (8 - n)) & 255)
    return bytes(out)
indices = [(x // 4 + y // 3) % 16 for y in range(H) for x in range(W)]
palette = bytes(((i * 16) % 256, (255 - i * 9) % 256, (i * 37) % 256)[k] for i in range(16) for k in range(3))
bits1 = [(x + y) % 3 == 0 for y in range(H) for x in range(W)]
def runlength(data):
    out = bytearray()
    for i in range(0, len(data), 100):
        chunk = data[i:i + 100]
        out.append(len(chunk) - 1); out += chunk
    return bytes(out + b"\x80")

images = [
    ("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode", jpeg),
    ("/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", gray_jpeg),
    ("/Filter /JPXDecode", jp2),
    ("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode", zlib.compress(raw8)),
    ("/ColorSpace /DeviceRGB /BitsPerComponent 16 /Filter /FlateDecode", zlib.compress(raw16)),
    ("/ColorSpace [/Indexed /DeviceRGB 15 <%s>] /BitsPerComponent 4 /Filter /FlateDecode" % palette.hex(),
     zlib.compress(pack(indices, 4, W))),
    ("/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode", zlib.compress(pack(bits1, 1, W))),
    ("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter [/ASCIIHexDecode /RunLengthDecode]",
     runlength(raw8).hex().encode() + b">"),
]
# Bilevel data: one strip of CCITT data as tiffcp writes it (first bit in the high bit).
bilevel = Image.new("1", (W, H))
bilevel.putdata([255 if ((x * 3 + y * 5) % 11 < 5) != (x > 40 and y < 20) else 0 for y in range(H) for x in range(W)])
bilevel.save("bilevel.tif")
def fax(option):
    subprocess.run(["tiffcp", "-c", option, "-r", str(H), "bilevel.tif", "fax-%s.tif" % option.replace(":", "-")],
                   check=True)
    tiff = Image.open("fax-%s.tif" % option.replace(":", "-"))
    assert tiff.tag_v2.get(266, 1) == 1 and len(tiff.tag_v2[273]) == 1
    offset, count = tiff.tag_v2[273][0], tiff.tag_v2[279][0]
    return open("fax-%s.tif" % option.replace(":", "-"), "rb").read()[offset:offset + count]
fax_entries = "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << %s >>"
images += [
    (fax_entries % ("/K -1 /Columns %d /Rows %d" % (W, H)), fax("g4")),
    (fax_entries % ("/K -1 /Columns %d /BlackIs1 true" % W), fax("g4")),
    (fax_entries % ("/K 0 /Columns %d /Rows %d /EndOfLine true" % (W, H)), fax("g3:1d")),
    (fax_entries % ("/K 0 /Columns %d /EncodedByteAlign true" % W), fax("g3:1d:fill")),
    (fax_entries % ("/K 4 /Columns %d /Rows %d /EndOfLine true" % (W, H)), fax("g3:2d")),
]

# JBIG2: the example file's segments (sequential organisation) split into pages and global segments.
example = open("example.jbig2", "rb").read()
at = 9 if example[8] & 2 else 13
segments = []
while at < len(example):
    start = at
    number, flags = int.from_bytes(example[at:at + 4], "big"), example[at + 4]
    count = example[at + 5] >> 5
    at += 6
    at += count * (1 if number <= 256 else 2 if number <= 65536 else 4)
    page = int.from_bytes(example[at:at + (4 if flags & 64 else 1)], "big")
    at += 4 if flags & 64 else 1
    length = int.from_bytes(example[at:at + 4], "big")
    at += 4 + length
    segments.append((number, flags & 63, page, example[start:at], example[at - length:at]))
jbig2_globals = {}
# Pages 2 and 3 (pdfimages reports errors in page 1's segments and gives a blank page), and page 3 again
# with its global segment at the head of the page's own data and no JBIG2Globals.
for page, globals_numbers, inline_numbers in ((2, [0], []), (3, [16], []), (3, [], [16])):
    # The page's own segments without the end-of-page segment; its size from the page information.
    data = b"".join(s[3] for s in segments if s[0] in inline_numbers or (s[2] == page and s[1] != 49))
    info = next(s[4] for s in segments if s[2] == page and s[1] == 48)
    size = (int.from_bytes(info[0:4], "big"), int.from_bytes(info[4:8], "big"))
    if globals_numbers:
        jbig2_globals[len(images)] = b"".join(s[3] for s in segments if s[0] in globals_numbers)
    images.append(("/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode", data, size))

# A gray JPEG in an RGB image: its samples fall a third short, so the reader decodes the JPEG bytes
# as they are. pdfimages has no answer for this; the peer is PIL's decoding of the same bytes.
Image.open(io.BytesIO(gray_jpeg)).convert("RGB").save("expected-%d.png" % (5 + len(images)))
images.append(("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter [/DCTDecode]", gray_jpeg))

objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}
names = " ".join("/Im%d %d 0 R" % (i, 5 + i) for i in range(len(images)))
content = "".join("q 40 0 0 30 %d %d cm /Im%d Do Q\n" % (10 + 45 * (i % 4), 10 + 40 * (i // 4), i)
                  for i in range(len(images))).encode()
objects[3] = ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 160] /Contents 4 0 R "
              "/Resources << /XObject << %s >> >> >>" % names).encode()
objects[4] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
globals_object = 5 + len(images)
for i, image in enumerate(images):
    entries, data = image[0], image[1]
    width, height = image[2] if len(image) > 2 else (W, H)
    if i in jbig2_globals:
        entries += " /DecodeParms << /JBIG2Globals %d 0 R >>" % globals_object
        objects[globals_object] = (b"<< /Length %d >>\nstream\n" % len(jbig2_globals[i]) + jbig2_globals[i]
                                   + b"\nendstream")
        globals_object += 1
    objects[5 + i] = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d %s /Length %d >>\nstream\n"
                      % (width, height, entries.encode(), len(data)) + data + b"\nendstream")
pdf = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
offsets = {}
for number in sorted(objects):
    offsets[number] = len(pdf)
    pdf += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for number in sorted(objects):
    pdf += b"%010d 00000 n \n" % offsets[number]
pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open("images.pdf", "wb").write(pdf)
PY

check "qpdf reads the file" qpdf --check images.pdf
pdfimages -list images.pdf >list.txt
pdfimages -png images.pdf peer
interop_write QUORVEL_PDF_IMAGE_INTEROP_DIR PdfImageInterop.DecodesEveryImageForPeers >/dev/null 2>&1 || true

compare() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys, zlib
from PIL import Image
ours, theirs, tolerance = sys.argv[1], sys.argv[2], int(sys.argv[3])

def png16(path):
    """A 16-bit RGB PNG read exactly (PIL rounds its samples to 8 bits and wraps at the top)."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, bpp = zlib.decompress(idat), width * 6, 6
    rows, prev, at = [], bytearray(stride), 0
    for y in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: row[i] = (row[i] + a) & 255
            elif kind == 2: row[i] = (row[i] + b) & 255
            elif kind == 3: row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    image = Image.new("RGB", (width, height))
    image.putdata([tuple((r[6 * x + 2 * k] << 8 | r[6 * x + 2 * k + 1]) * 255 // 65535 for k in range(3))
                   for r in rows for x in range(width)])
    return image

a = Image.open(ours).convert("RGB")
b = Image.open(theirs)
b = png16(theirs) if b.mode == "RGB" and open(theirs, "rb").read()[24] == 16 else b.convert("RGB")
if a.size != b.size:
    sys.exit("sizes %s and %s" % (a.size, b.size))
worst = max(abs(p - q) for x, y in zip(a.getdata(), b.getdata()) for p, q in zip(x, y))
if worst > tolerance:
    sys.exit("largest difference %d" % worst)
PY
}

# pdfimages -list: page, num, type, width, height, color, comp, bpc, enc, interp, object, ...
index=0
while read -r page num type width height color comp bpc enc interp object rest; do
  peer=$(printf 'peer-%03d.png' "$index")
  [ -f "expected-$object.png" ] && peer=expected-$object.png
  # JPEG decoders may differ by a step in their inverse transforms; 16-bit samples become bytes as
  # v * 255 / 65535 here and as their high byte there.
  tolerance=0
  case $enc in jpeg) tolerance=2 ;; esac
  [ "$bpc" = 16 ] && tolerance=1
  check "object $object ($enc, $color, $bpc bits)" compare "$object.ppm" "$peer" "$tolerance"
  index=$((index + 1))
done < <(tail -n +3 list.txt)
exit $failed
