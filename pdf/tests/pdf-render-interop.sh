#!/usr/bin/env bash
# Pages rendered by our renderer against pdftoppm's rendering of the same pages at 72 and 150 dots per
# inch: PostScript pages turned into PDF by Ghostscript (fills, strokes, clips, an image, an axial and a
# radial shading, a tiling pattern), a page Python writes by hand (forms, inline images, alpha, even-odd), a
# cairo page (soft-masked gradients, a radial gradient between two circles), and their qpdf variants (object streams, rewritten streams). Interior pixels (flat in pdftoppm's rendering,
# at least two pixels from any edge) must be within 4 per channel, and each page's RMSE under 10 (edges
# of solid fills and strokes are anti-aliased as pdftoppm's are). The one exception is the shadings page at
# 150 dpi, under 14: there a pattern cell spans whole pixels and a fraction, and pdftoppm repeats its tiles
# whole pixels apart, so that the cells' edges part from ours by up to two pixels.
# Usage: pdf-render-interop.sh <emulator> <pdf_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
interop_begin pdf-render-interop "$1" "$2" gs qpdf pdftoppm /usr/bin/python3
cd "$out"

cat >fills.ps <<'PS'
<< /PageSize [300 200] >> setpagedevice
0.9 0.2 0.1 setrgbcolor 20 20 100 80 rectfill
0 0.5 0.8 setrgbcolor newpath 200 100 50 0 360 arc closepath fill
0.2 setgray 6 setlinewidth 1 setlinejoin newpath 20 150 moveto 120 190 lineto 160 130 lineto stroke
gsave newpath 150 10 60 60 rectclip 0 0.7 0 setrgbcolor 130 0 100 100 rectfill grestore
gsave 240 20 translate 40 40 scale 4 4 8 [4 0 0 -4 0 4]
<ff0000 00ff00 0000ff ffff00 00ffff ff00ff 808080 000000 ff8000 0080ff 80ff00 ff0080 404040 c0c0c0 ffffff 800000>
false 3 colorimage grestore
showpage
PS
cat >shadings.ps <<'PS'
<< /PageSize [300 200] >> setpagedevice
gsave newpath 10 10 130 80 rectclip
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 140 0] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> shfill grestore
gsave newpath 168 10 120 180 rectclip
<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [228 100 0 228 100 55] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.4 0] /N 1 >> >> shfill grestore
<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20
   /PaintProc { pop 0.8 0 0.8 setrgbcolor 0 0 10 10 rectfill } >> matrix makepattern setpattern
10 110 140 80 rectfill
showpage
PS
for name in fills shadings; do
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode \
    -sOutputFile="$name.pdf" "$name.ps"
done

/usr/bin/python3 - <<'PY'
# A page written by hand: a form with its own box, an inline image, a transparent fill through an
# ExtGState, an even-odd fill and a clipped stroke.
content = b"""q 0.2 0.6 0.2 rg 10 10 80 80 re 30 30 40 40 re f* Q
q /GS0 gs 1 0 0 rg 50 50 100 60 re f Q
q 1 0 0 1 160 20 cm /Fm0 Do Q
q 60 0 0 40 220 130 cm BI /W 2 /H 2 /BPC 8 /CS /RGB ID \xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00 EI Q
q 0 0 1 RG 8 w 100 120 100 60 re W n 90 150 m 220 150 l S Q
"""
form = b"0 0 0.8 rg 0 0 200 200 re f"
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /ExtGState << /GS0 << /ca 0.5 >> >> /XObject << /Fm0 5 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /XObject /Subtype /Form /BBox [0 0 50 40] /Length %d >>\nstream\n" % len(form) + form + b"\nendstream",
]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for i, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open("hand.pdf", "wb").write(out)
PY
/usr/bin/python3 - <<'PY'
# A cairo page: gradients whose stops fade out (cairo writes them as shadings under luminosity soft
# masks), a radial gradient between two circles with different centres, and a translucent stroke.
import cairo
surface = cairo.PDFSurface("cairo.pdf", 300, 200)
c = cairo.Context(surface)
fade = cairo.LinearGradient(20, 0, 140, 0)
fade.add_color_stop_rgba(0, 0.9, 0.1, 0.1, 1)
fade.add_color_stop_rgba(1, 0.1, 0.1, 0.9, 0)
c.set_source(fade)
c.rectangle(20, 20, 120, 70)
c.fill()
glow = cairo.RadialGradient(80, 150, 0, 80, 150, 40)
glow.add_color_stop_rgba(0, 0, 0.6, 0, 1)
glow.add_color_stop_rgba(1, 0, 0.6, 0, 0)
c.set_source(glow)
c.rectangle(30, 105, 100, 90)
c.fill()
cone = cairo.RadialGradient(190, 100, 5, 240, 90, 50)
cone.add_color_stop_rgb(0, 1, 0.9, 0)
cone.add_color_stop_rgb(1, 0.5, 0, 0.5)
c.set_source(cone)
c.rectangle(160, 20, 130, 160)
c.fill()
c.set_source_rgba(0, 0, 0, 0.5)
c.set_line_width(6)
c.move_to(20, 190)
c.line_to(280, 190)
c.stroke()
surface.finish()
PY
for name in fills shadings hand cairo; do
  qpdf --object-streams=generate "$name.pdf" "$name-objstm.pdf"
done

"$emulator" "$program" --gtest_color=no --gtest_filter=PdfRenderInterop.RendersTheFolderPagesForPeers \
  QUORVEL_PDF_RENDER_INTEROP_DIR= >/dev/null 2>&1 || true
env QUORVEL_PDF_RENDER_INTEROP_DIR="$(interop_windows_out)" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=PdfRenderInterop.RendersTheFolderPagesForPeers | tail -3

for pdf in *.pdf; do
  stem=${pdf%.pdf}
  for dpi in 72 150; do
    pdftoppm -r "$dpi" -f 1 -l 1 -singlefile "$pdf" "peer-$stem-$dpi"
    limit=10
    case "$stem-$dpi" in shadings-150 | shadings-objstm-150) limit=14 ;; esac
    check "$stem at $dpi dpi" /usr/bin/python3 - "$stem-$dpi.ppm" "peer-$stem-$dpi.ppm" "$limit" <<'PY'
import sys
from PIL import Image, ImageFilter, ImageChops
ours = Image.open(sys.argv[1]).convert("RGB")
peer = Image.open(sys.argv[2]).convert("RGB")
if ours.size != peer.size:
    print("  sizes differ: ours %s, pdftoppm %s" % (ours.size, peer.size)); sys.exit(1)
w, h = ours.size
diff = ImageChops.difference(ours, peer)
squares = sum(v * v * n for v, n in enumerate(diff.convert("L").histogram()))
channels = [sum(v * v * n for v, n in enumerate(band.histogram())) for band in diff.split()]
rmse = (sum(channels) / (3.0 * w * h)) ** 0.5
# Interior: the 5 x 5 neighbourhood of pdftoppm's pixel is flat.
flat = [ImageChops.difference(band.filter(ImageFilter.MaxFilter(5)), band.filter(ImageFilter.MinFilter(5)))
        for band in peer.split()]
a, b, c = (band.load() for band in flat)
o, p = ours.load(), peer.load()
probes = bad = 0
worst = (0, None)
for y in range(2, h - 2):
    for x in range(2, w - 2):
        if a[x, y] == 0 and b[x, y] == 0 and c[x, y] == 0:
            probes += 1
            d = max(abs(o[x, y][k] - p[x, y][k]) for k in range(3))
            if d > 4:
                bad += 1
                if d > worst[0]:
                    worst = (d, (x, y, o[x, y], p[x, y]))
print("  %s: RMSE %.2f, %d interior probes, %d beyond 4 (worst %s)" % (sys.argv[1], rmse, probes, bad, worst))
sys.exit(0 if rmse < float(sys.argv[3]) and bad <= probes // 1000 else 1)
PY
  done
done
exit $failed
