#!/usr/bin/env bash
# Text of PDF pages against the peers: pages made by LibreOffice (TrueType subsets with ToUnicode), by
# Ghostscript (embedded CFF and the standard 14 fonts), by Python's cairo (TrueType and CID TrueType with
# Identity-H) and by hand (an embedded Type 1 program and a Type3 font). The text our interpreter gives a
# collecting device must equal `pdftotext -raw` word for word; at 150 dots per inch each text line's ink
# box must lie within 2 pixels of pdftoppm's, and the page RMSE stay under 30 (Wine's GDI+ fills glyphs
# without anti-aliasing: text is all edges, which costs that much).
# Usage: pdf-text-interop.sh <emulator> <pdf_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
interop_begin pdf-text-interop "$1" "$2" soffice gs pdftotext pdftoppm /usr/bin/python3
cd "$out"

cat >writer.txt <<'TEXT'
The quick brown fox jumps over the lazy dog.
Pack my box with five dozen liquor jugs: 12,345.67 - done!
Greek and Cyrillic: Ελληνικά και русский текст.
TEXT
# LibreOffice needs a profile folder of its own when other instances run.
timeout 300 soffice -env:UserInstallation=file://$out/profile --headless --convert-to pdf writer.txt >/dev/null 2>&1
cat >ghostscript.ps <<'PS'
<< /PageSize [400 200] >> setpagedevice
/Times-Roman findfont 18 scalefont setfont 20 150 moveto (Ghostscript sets Times in CFF.) show
/Helvetica-Bold findfont 14 scalefont setfont 20 110 moveto (Bold sans, numbers 0123456789.) show
/P052-Roman findfont 12 scalefont setfont 20 70 moveto (A third face: kerning AVAWAY.) show
showpage
PS
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dPDFSETTINGS=/prepress -sOutputFile=ghostscript.pdf ghostscript.ps
/usr/bin/python3 - <<'PY'
import cairo, re
s = cairo.PDFSurface("cairo.pdf", 400, 200)
c = cairo.Context(s)
c.select_font_face("DejaVu Sans")
c.set_font_size(16)
c.move_to(20, 50); c.show_text("Cairo writes this line of text.")
c.select_font_face("Liberation Serif", cairo.FONT_SLANT_ITALIC)
c.set_font_size(20)
c.move_to(20, 100); c.show_text("Italic serif words, and more.")
c.select_font_face("DejaVu Sans")
c.move_to(20, 150); c.show_text("Ελληνικά русский")
s.finish()

# By hand: an embedded Type 1 program (URW's C059) and a Type3 font of square and triangle glyphs.
program = open("/usr/share/fonts/type1/urw-base35/C059-Roman.t1", "rb").read()
widths = {}
for line in open("/usr/share/fonts/type1/urw-base35/C059-Roman.afm"):
    m = re.match(r"C (\d+) ; WX (\d+) ;", line)
    if m:
        widths[int(m.group(1))] = int(m.group(2))
w = " ".join(str(widths.get(c, 0)) for c in range(32, 127))
content = (b"BT /T1 20 Tf 20 150 Td (Type one words here.) Tj ET\n"
           b"BT /T3 24 Tf 20 80 Td (abab ba) Tj ET\n")
square = b"1000 0 0 0 800 800 d1 50 0 700 700 re f"
triangle = b"1000 0 0 0 800 800 d1 50 0 m 750 0 l 400 700 l f"
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R "
    b"/Resources << /Font << /T1 5 0 R /T3 8 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /C059-Roman /FirstChar 32 /LastChar 126 /Widths [" + w.encode() +
    b"] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
    b"<< /Type /FontDescriptor /FontName /C059-Roman /Flags 34 /FontBBox [-200 -300 1200 1000] /ItalicAngle 0 "
    b"/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
    b"<< /Length %d /Length1 %d /Length2 0 /Length3 0 >>\nstream\n" % (len(program), len(program)) + program +
    b"\nendstream",
    b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 800 800] /FontMatrix [0.001 0 0 0.001 0 0] "
    b"/CharProcs << /square 9 0 R /triangle 10 0 R >> /Encoding << /Type /Encoding /Differences [97 /square /triangle] >> "
    b"/FirstChar 97 /LastChar 98 /Widths [1000 1000] /ToUnicode 11 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(square) + square + b"\nendstream",
    b"<< /Length %d >>\nstream\n" % len(triangle) + triangle + b"\nendstream",
]
cmap = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T3 def\n"
        b"1 begincodespacerange <00> <FF> endcodespacerange\n"
        b"2 beginbfchar\n<61> <0061>\n<62> <0062>\nendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end")
objects.append(b"<< /Length %d >>\nstream\n" % len(cmap) + cmap + b"\nendstream")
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
for pdf in writer ghostscript cairo hand; do
  [ -s "$pdf.pdf" ] || { echo "FAIL $pdf.pdf was not made"; failed=1; }
done

interop_write QUORVEL_PDF_TEXT_INTEROP_DIR 'PdfTextInterop.WritesTextAndPagesForPeers' | tail -3

for pdf in *.pdf; do
  stem=${pdf%.pdf}
  pdftotext -raw -f 1 -l 1 "$pdf" "peer-$stem.txt"
  check "$stem: the text, word for word" /usr/bin/python3 - "$stem.txt" "peer-$stem.txt" <<'PY'
import sys
ours = open(sys.argv[1], encoding="utf-8").read().split()
peer = open(sys.argv[2], encoding="utf-8").read().replace("\f", " ").split()
if ours != peer:
    print("  ours:     %s\n  pdftotext: %s" % (" ".join(ours), " ".join(peer)))
    sys.exit(1)
print("  %d words" % len(ours))
PY
  pdftoppm -r 150 -f 1 -l 1 -singlefile "$pdf" "peer-$stem-150"
  check "$stem: text lines at 150 dpi" /usr/bin/python3 - "$stem-150.ppm" "peer-$stem-150.ppm" <<'PY'
import sys
from PIL import Image, ImageChops
ours = Image.open(sys.argv[1]).convert("L")
peer = Image.open(sys.argv[2]).convert("L")
# pdftoppm rounds a fractional page size up, we round it to the nearest: one pixel apart at most.
if max(abs(ours.size[0] - peer.size[0]), abs(ours.size[1] - peer.size[1])) > 1:
    print("  sizes differ: ours %s, pdftoppm %s" % (ours.size, peer.size)); sys.exit(1)
w, h = min(ours.size[0], peer.size[0]), min(ours.size[1], peer.size[1])
ours, peer = ours.crop((0, 0, w, h)), peer.crop((0, 0, w, h))
def ink_rows(image):
    px = image.load()
    return [any(px[x, y] < 128 for x in range(w)) for y in range(h)]
# The text lines: bands of pdftoppm's rows with ink, split by blank rows.
rows = ink_rows(peer)
bands, start = [], None
for y, ink in enumerate(rows + [False]):
    if ink and start is None:
        start = y
    elif not ink and start is not None:
        bands.append((start, y))
        start = None
# Each line's window reaches halfway to its neighbours, so that a line one pixel off never takes in the
# next one's ink.
def box(image, low, high):
    sub = image.crop((0, low, w, high)).point(lambda v: 255 if v < 128 else 0)
    b = sub.getbbox()
    return None if b is None else (b[0], b[1] + low, b[2], b[3] + low)
bad = 0
for i, (top, bottom) in enumerate(bands):
    low = 0 if i == 0 else (bands[i - 1][1] + top) // 2
    high = h if i + 1 == len(bands) else (bottom + bands[i + 1][0]) // 2
    a, b = box(ours, low, high), box(peer, low, high)
    if a is None or max(abs(a[k] - b[k]) for k in range(4)) > 2:
        print("  line %d-%d: ours %s, pdftoppm %s" % (top, bottom, a, b))
        bad += 1
diff = ImageChops.difference(ours, peer)
rmse = (sum(v * v * n for v, n in enumerate(diff.histogram())) / float(w * h)) ** 0.5
print("  %d lines, %d beyond 2 pixels, RMSE %.2f" % (len(bands), bad, rmse))
sys.exit(0 if bands and bad == 0 and rmse < 30 else 1)
PY
done
exit $failed
