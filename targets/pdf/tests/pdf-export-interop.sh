#!/usr/bin/env bash
# Tools of this machine read what the PDF export target writes (PdfExportInterop.WritesTheInteropDocuments):
# qpdf --check accepts both documents, pdftotext gives the text of both faces with its Greek word, pdffonts
# lists the embedded subsets with ToUnicode maps, fontTools loads every subset with its checksums checked
# and finds outlines for its used glyphs, and pdftoppm draws the scene within 3 per channel on average of
# what the raster target draws.
# Usage: pdf-export-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin pdf-export-interop "$1" "$2" qpdf pdftotext pdffonts pdftoppm compare /usr/bin/python3
interop_write QUORVEL_PDF_EXPORT_INTEROP_OUT PdfExportInterop.WritesTheInteropDocuments >/dev/null

for name in scene effects; do
  check "$name.pdf was written" test -s "$out/$name.pdf"
  check "qpdf --check $name.pdf" qpdf --check "$out/$name.pdf"
  messages=$(pdftoppm -r 72 -png "$out/$name.pdf" "$out/$name-page" 2>&1 >/dev/null || echo "exit code $?")
  check "pdftoppm $name.pdf prints nothing (${messages:-no message})" test -z "$messages"
done

text=$(pdftotext "$out/scene.pdf" - 2>/dev/null || true)
check "pdftotext gives the Liberation Sans line" grep -q "Hello Liberation" <<<"$text"
check "pdftotext gives the Greek word" grep -q "κόσμος" <<<"$text"

fonts=$(pdffonts "$out/scene.pdf" 2>&1 || true)
echo "$fonts"
check "pdffonts lists the Liberation Sans subset with ToUnicode" \
  grep -Eq "^[A-Z]{6}\+LiberationSans +CID TrueType +Identity-H +yes +yes +yes" <<<"$fonts"
check "pdffonts lists the DejaVu Sans subset with ToUnicode" \
  grep -Eq "^[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes" <<<"$fonts"

check "fontTools loads every embedded subset with its used outlines" /usr/bin/python3 - "$out/scene.pdf" <<'PY'
import io, re, sys
from fontTools.ttLib import TTFont
data = open(sys.argv[1], "rb").read()
subsets = 0
for match in re.finditer(rb"<</Length1 (\d+) /Length (\d+) >>\r\nstream\r\n", data):
    length = int(match.group(2))
    font = TTFont(io.BytesIO(data[match.end():match.end() + length]), checkChecksums=2)
    glyf = font["glyf"]
    drawn = [name for name in font.getGlyphOrder() if glyf[name].numberOfContours != 0]
    if len(drawn) < 2:
        sys.exit("a subset without outlines")
    if len(drawn) > 60:
        sys.exit("a subset with %d outlines: unused glyphs kept" % len(drawn))
    subsets += 1
sys.exit(0 if subsets == 2 else "%d subsets" % subsets)
PY

mae=$(compare -metric MAE "$out/scene-page-1.png" "$out/scene.png" null: 2>&1 || true)
echo "mean absolute error against the raster target: $mae"
check "pdftoppm within 3 per channel on average of the raster target's PNG" \
  /usr/bin/python3 -c "import re,sys; v=float(re.search(r'\(([0-9.e-]+)\)', sys.argv[1]).group(1)); sys.exit(0 if v*255 <= 3 else 1)" "$mae"
exit $failed
