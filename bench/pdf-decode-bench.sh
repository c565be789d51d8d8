#!/usr/bin/env bash
# Makes the inputs of pdf_decode_bench (a 100 MB Flate content stream, a 6000 x 4000 JPEG, a 16-bit RGB
# image and a DeviceN image with a calculator tint), times qpdf --stream-data=uncompress and pdfimages -png
# on them (best of three), then runs pdf_decode_bench.exe with those figures so that it prints both and
# the ratios. pdfimages' figure includes writing its PNG file.
# Usage: bench/pdf-decode-bench.sh   (after scripts/build.sh x64 pdf_decode_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import io, sys, zlib
from PIL import Image
work = sys.argv[1]

def write(name, stream_entries, data, page_entries=b"/Contents 4 0 R "):
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 400] " + page_entries + b">>"}
    image = b"/XObject" in page_entries
    objects[5 if image else 4] = (b"<< " + stream_entries + b" /Length %d >>\nstream\n" % len(data) +
                                             data + b"\nendstream")
    if image:
        content = b"q 600 0 0 400 0 0 cm /Im0 Do Q"
        objects[4] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
    out = bytearray(b"%PDF-1.5\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        out += b"%d 0 obj\n" % n + objects[n] + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for n in sorted(objects):
        out += b"%010d 00000 n \n" % offsets[n]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    open("%s/%s.pdf" % (work, name), "wb").write(out)

text = b"".join(b"%d %d m %d %d l S\n" % (i % 600, i % 400, (i * 7) % 600, (i * 3) % 400) for i in range(4200000))
write("content", b"/Filter /FlateDecode", zlib.compress(text[:100 * 1024 * 1024], 6))
image = b"/Contents 4 0 R /Resources << /XObject << /Im0 5 0 R >> >> "
W, H = 6000, 4000
big = Image.radial_gradient("L").resize((W, H)).convert("RGB")
big = Image.merge("RGB", (big.getchannel(0), Image.linear_gradient("L").resize((W, H)), Image.effect_noise((W, H), 40)))
jpeg = io.BytesIO(); big.save(jpeg, "JPEG", quality=90)
write("jpeg", b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 "
      b"/Filter /DCTDecode" % (W, H), jpeg.getvalue(), image)
W, H = 3000, 2000
rgb = big.resize((W, H)).tobytes()
raw16 = bytes(b for c in rgb for b in (c, c ^ 0x5A))
write("rgb16", b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 16 "
      b"/Filter /FlateDecode" % (W, H), zlib.compress(raw16, 6), image)
two = bytes(b for i in range(0, len(rgb), 3) for b in (rgb[i], rgb[i + 1]))
tint = b"{ 2 copy add 2 div 3 1 roll exch 1 exch sub exch 1 exch sub }"
write("devicen", b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 /Filter /FlateDecode "
      b"/ColorSpace [/DeviceN [/Cyan /Spot] /DeviceRGB 6 0 R]" % (W, H), zlib.compress(two, 6), image)
with open("%s/devicen.pdf" % work, "rb") as f:
    pdf = f.read()
# The tint transform as object 6, appended as an incremental update.
xref = int(pdf.rsplit(b"startxref\n", 1)[1].split(b"\n")[0])
obj6 = b"6 0 obj\n<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length %d >>\nstream\n" % len(tint) + tint + b"\nendstream\nendobj\n"
offset = len(pdf)
pdf += obj6
new_xref = len(pdf)
pdf += b"xref\n6 1\n%010d 00000 n \ntrailer\n<< /Size 7 /Root 1 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (offset, xref, new_xref)
open("%s/devicen.pdf" % work, "wb").write(pdf)
PY
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
# The peers' warnings about the generated files are not the bench's business.
quiet() { "$@" 2>/dev/null; }
args=("$(ms quiet qpdf --stream-data=uncompress "$work/content.pdf" "$work/out.pdf")")
for f in jpeg rgb16 devicen; do
  args+=("$(ms quiet pdfimages -png "$work/$f.pdf" "$work/$f")")
done
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/pdf_decode_bench.exe" "Z:${work//\//\\}" "${args[@]}"
