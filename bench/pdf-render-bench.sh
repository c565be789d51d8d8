#!/usr/bin/env bash
# Makes the pages of pdf_render_bench (python3-cairo: 10,000 filled and stroked paths; a page holding a
# 6000 x 4000 JPEG; Ghostscript: axial shadings and a tiling pattern; LibreOffice: 5,000 words of
# embedded TrueType text; ps2pdf: a page of text in three embedded CFF faces), times pdftoppm -r 150 (PPM) and
# gs -sDEVICE=ppmraw -r150 on each (best of three, writing to /dev/null), then runs pdf_render_bench.exe
# with those figures so that it prints them beside its own.
# Usage: bench/pdf-render-bench.sh   (after scripts/build.sh x64 pdf_render_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import io, random, sys, zlib
import cairo
from PIL import Image
work = sys.argv[1]
random.seed(7)
surface = cairo.PDFSurface("%s/paths.pdf" % work, 612, 792)
context = cairo.Context(surface)
for i in range(10000):
    x, y = random.uniform(0, 612), random.uniform(0, 792)
    context.move_to(x, y)
    for _ in range(3):
        context.curve_to(x + random.uniform(-30, 30), y + random.uniform(-30, 30),
                         x + random.uniform(-30, 30), y + random.uniform(-30, 30),
                         x + random.uniform(-30, 30), y + random.uniform(-30, 30))
    context.close_path()
    context.set_source_rgba(random.random(), random.random(), random.random(), 1)
    context.fill_preserve()
    context.set_source_rgb(0, 0, 0)
    context.set_line_width(0.5)
    context.stroke()
surface.finish()
W, H = 6000, 4000
image = Image.new("RGB", (W, H))
image.putdata([((x * 255) // W, (y * 255) // H, ((x + y) * 7) & 255) for y in range(H) for x in range(W)])
jpeg = io.BytesIO(); image.save(jpeg, "JPEG", quality=85); jpeg = jpeg.getvalue()
content = b"q 612 0 0 408 0 192 cm /Im0 Do Q"
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /XObject << /Im0 5 0 R >> >> >>",
           b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
           b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n" % (W, H, len(jpeg)) + jpeg + b"\nendstream"]
out = bytearray(b"%PDF-1.4\n"); offsets = []
for i, body in enumerate(objects, 1):
    offsets.append(len(out)); out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open("%s/jpeg.pdf" % work, "wb").write(out)
PY
cat >"$work/shadings.ps" <<'PS'
<< /PageSize [612 792] >> setpagedevice
0 1 9 { /i exch def
  gsave newpath 20 i 78 mul 10 add 280 70 rectclip
  << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 300 0] /Extend [true true]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [1 i 0.1 mul 0] /C1 [0 0 1] /N 1 >> >> shfill grestore
} for
<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20
   /PaintProc { pop 0.8 0 0.8 setrgbcolor 0 0 10 10 rectfill 0 0.6 0 setrgbcolor 10 10 10 10 rectfill } >>
matrix makepattern setpattern 320 10 280 770 rectfill
showpage
PS
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/shadings.pdf" "$work/shadings.ps"
# Text: 5,000 words set small by LibreOffice (a flat ODT over Liberation Serif), and a page of 60 lines in
# three faces that ps2pdf embeds as CFF.
/usr/bin/python3 - "$work" <<'PY'
import random, sys
random.seed(3)
words = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et "
         "dolore magna aliqua enim ad minim veniam quis nostrud exercitation ullamco laboris nisi aliquip").split()
paragraphs, count = [], 0
while count < 5000:
    k = random.randint(40, 90)
    paragraphs.append(" ".join(random.choice(words) for _ in range(k)))
    count += k
body = "".join('<text:p text:style-name="P1">%s</text:p>' % p for p in paragraphs)
open("%s/columns.fodt" % sys.argv[1], "w").write('''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles><style:style style:name="P1" style:family="paragraph"><style:text-properties
 style:font-name="Liberation Serif" fo:font-family="Liberation Serif" fo:font-size="3.2pt"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
 fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"><style:columns
 fo:column-count="2" fo:column-gap="0.5cm"/></style:page-layout-properties></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>%s</office:text></office:body></office:document>''' % body)
lines = ["<< /PageSize [612 792] >> setpagedevice"]
faces = ["/Times-Roman", "/Helvetica", "/P052-Roman"]
for i in range(60):
    text = " ".join(random.choice(words) for _ in range(14))
    lines.append("%s findfont 10 scalefont setfont 36 %d moveto (%s) show" % (faces[i % 3], 760 - i * 12, text))
lines.append("showpage")
open("%s/text.ps" % sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
(cd "$work" && timeout 300 soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf columns.fodt \
  >/dev/null 2>&1)
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dPDFSETTINGS=/prepress -sOutputFile="$work/text.pdf" "$work/text.ps"
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
args=()
for f in paths jpeg shadings columns text; do
  args+=("$(ms pdftoppm -r 150 -f 1 -l 1 "$work/$f.pdf")")
  args+=("$(ms gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r150 -dFirstPage=1 -dLastPage=1 -sOutputFile=/dev/null "$work/$f.pdf")")
done
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/pdf_render_bench.exe" "Z:${work//\//\\}" "${args[@]}"
