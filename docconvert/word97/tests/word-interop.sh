#!/usr/bin/env bash
# LibreOffice against the Word 97-2003 reader (WordInterop.ConvertsForTheInteropCheck): LibreOffice's .doc
# files (bold, a table, two lists, a PNG and a JPEG picture, a hyperlink, a floating picture) become text
# with the words of LibreOffice's own text export, and the pictures and the link come through as tokens;
# the floating picture goes on into our .pdf, .odt and .doc at its size; the .doc we write
# is read by antiword, catdoc and LibreOffice with our words, bold and picture, and its PDF passes qpdf --check and
# gives our words to pdftotext.
# Usage: word-interop.sh <emulator> <docconvert_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin docconvert-word-interop "$1" "$2" soffice python3 antiword catdoc qpdf pdftotext pdffonts pdfimages
# The system's python3 holds the Debian modules (PIL) even where another python3 comes first on the path.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
soffice_run() {
  soffice -env:UserInstallation="file://$out/profile" --headless --norestore "$@" >/dev/null 2>&1
}
words() { python3 -c 'import re,sys; print(" ".join(re.findall(r"[^\W\d_]+", open(sys.argv[1], encoding="utf-8", errors="replace").read())))' "$1"; }

"$py" - "$out" <<'PY'
import base64, io, struct, sys, zlib
from PIL import Image
out = sys.argv[1]
def png(color):
    buf = io.BytesIO(); Image.new("RGB", (8, 8), color).save(buf, "PNG"); return base64.b64encode(buf.getvalue()).decode()
def jpeg(color):
    buf = io.BytesIO(); Image.new("RGB", (8, 8), color).save(buf, "JPEG"); return base64.b64encode(buf.getvalue()).decode()
pages = {
  "bold": "<p>Plain start <b>strong words</b> plain end</p>",
  "table": "<table border='1'><tr><td>north west</td><td>north east</td></tr><tr><td>south west</td><td>south east</td></tr></table><p>after table</p>",
  "lists": "<ol><li>first numbered</li><li>second numbered</li></ol><ul><li>first bullet</li><li>second bullet</li></ul>",
  "png": "<p>before <img src='data:image/png;base64,%s' width='40' height='40'> after png</p>" % png((255, 0, 0)),
  "jpeg": "<p>before <img src='data:image/jpeg;base64,%s' width='40' height='40'> after jpeg</p>" % jpeg((0, 0, 255)),
  "link": "<p>see <a href='http://example.org/page'>the example site</a> today</p>",
}
for name, body in pages.items():
    open(f"{out}/{name}.html", "w").write(f"<html><body>{body}</body></html>")
# A green 8 x 8 PNG, 2 inches by 1, anchored to its paragraph: LibreOffice writes it as a floating shape.
ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')
frame = ('<draw:frame draw:name="Green" text:anchor-type="paragraph" svg:x="1in" svg:y="0in" svg:width="2in" '
         'svg:height="1in"><draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
         % png((0, 160, 0)))
open(f"{out}/float.fodt", "w").write(
    f'<?xml version="1.0" encoding="UTF-8"?><office:document {ns} office:version="1.2" '
    'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
    f'<text:p>words before {frame}the floating picture</text:p></office:text></office:body></office:document>')
PY
# One LibreOffice start per conversion kind: each start takes from seconds to most of a minute.
names="bold table lists png jpeg link float"
(cd "$out" && soffice_run --convert-to 'doc:MS Word 97' bold.html table.html lists.html png.html jpeg.html \
  link.html float.fodt && soffice_run --convert-to 'txt:Text (encoded):UTF8' $(for n in $names; do echo "$n.doc"; done))
for name in $names; do
  mv "$out/$name.txt" "$out/$name-reference.txt" 2>/dev/null || true
  check "LibreOffice wrote $name.doc" test -s "$out/$name.doc"
done
# The test program's own failures are shown, so that a check that fails below has its cause beside it.
interop_write QUORVEL_WORD_INTEROP_OUT WordInterop.ConvertsForTheInteropCheck >"$out/program.log" 2>&1 ||
  { echo "the test program failed:"; grep -v 'Read access denied' "$out/program.log" | tail -40; }
# The plain-text writer leaves a link's shown text out, so the link's page is checked by its tokens.
for name in bold table lists png jpeg float; do
  check "our text of $name.doc has LibreOffice's words" \
    test "$(words "$out/$name-ours.txt")" = "$(words "$out/$name-reference.txt")"
done
check "the bold run is bold" grep -q '^BoldOn$' "$out/bold-tokens.txt"
check "the table comes through" grep -q '^TableBegin$' "$out/table-tokens.txt"
check "the lists come through" grep -q '^ListItem$' "$out/lists-tokens.txt"
check "the PNG picture comes through" grep -q '^Picture png ' "$out/png-tokens.txt"
check "the JPEG picture comes through" grep -q '^Picture jpg ' "$out/jpeg-tokens.txt"
check "the floating picture comes through at 2 x 1 inches" \
  test "$(grep '^Picture' "$out/float-tokens.txt")" = "Picture png 2.00 x 1.00 in"
check "our PDF of float.doc passes qpdf --check" qpdf --check "$out/float-ours.pdf"
# pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
check "our PDF of float.doc holds the 8 x 8 picture drawn 2 x 1 inches" \
  test "$(pdfimages -list "$out/float-ours.pdf" | tail -n +3 | awk '{print $4, $5, $13, $14}')" = "8 8 4 8"
check "the link comes through" grep -q '^HyperlinkBegin http://example.org/page$' "$out/link-tokens.txt"
check "the link's text comes through" grep -q '^HyperlinkText "the example site"$' "$out/link-tokens.txt"

# Our .doc read by antiword, catdoc and LibreOffice; its container listed by olefile.
expected="Quorvel opening Boldword plain Centred words Itemone Itemtwo Closing words"
check "ours.doc written" test -s "$out/ours.doc"
antiword "$out/ours.doc" > "$out/antiword.txt" 2>&1 || true
catdoc -d utf-8 "$out/ours.doc" > "$out/catdoc.txt" 2>&1 || true
(cd "$out" && soffice_run --convert-to 'txt:Text (encoded):UTF8' ours.doc && soffice_run --convert-to html ours.doc &&
  soffice_run --convert-to odt ours.doc float-again.doc)
# antiword marks the picture "[pic]"; catdoc leaves out the text before a picture character on its line,
# in LibreOffice's own .doc files as well.
check "antiword reads our words and the picture" \
  test "$(words "$out/antiword.txt")" = "${expected/Closing/Closing pic}"
check "catdoc reads our words" test "$(words "$out/catdoc.txt")" = "${expected/Closing /}"
check "LibreOffice reads our words" test "$(words "$out/ours.txt")" = "$expected"
check "LibreOffice finds bold" grep -qi '<b>boldword</b>' <(tr -d '\n' < "$out/ours.html")
# One picture in the .odt, of that colour at its 8 x 8 pixels, in a frame of that width in inches.
odt_picture() {
  "$py" - "$@" <<'PY'
import io, re, sys, zipfile
from PIL import Image
odt = zipfile.ZipFile(sys.argv[1])
color = tuple(int(c) for c in sys.argv[2].split(","))
pictures = [n for n in odt.namelist() if n.startswith("Pictures/")]
assert len(pictures) == 1, pictures
image = Image.open(io.BytesIO(odt.read(pictures[0]))).convert("RGB")
assert image.size == (8, 8) and image.getpixel((4, 4)) == color, (image.size, image.getpixel((4, 4)))
frame = re.search(r'<draw:frame[^>]*svg:width="([0-9.]+)(in|cm)"', odt.read("content.xml").decode())
assert frame, "no frame"
inches = float(frame.group(1)) / (2.54 if frame.group(2) == "cm" else 1)
assert abs(inches - float(sys.argv[3])) < 0.01, inches
PY
}
check "LibreOffice finds our red 8 x 8 PNG, one inch wide" odt_picture "$out/ours.odt" 255,0,0 1
check "our .odt of float.doc holds the green 8 x 8 PNG two inches wide" odt_picture "$out/float-ours.odt" 0,160,0 2
check "LibreOffice finds the floating green PNG in our .doc of float.doc, two inches wide" \
  odt_picture "$out/float-again.odt" 0,160,0 2
check "olefile lists our streams with their sizes" "$py" - "$out/ours.doc" <<'PY'
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
names = {"/".join(e) for e in ole.listdir()}
want = {"WordDocument", "1Table", "Data", "\x01CompObj", "\x05SummaryInformation", "\x05DocumentSummaryInformation"}
assert want <= names, names
for name in want:
    assert len(ole.openstream(name).read()) == ole.get_size(name), name
assert ole.get_size("1Table") >= 4096
PY
check "our PDF passes qpdf --check" qpdf --check "$out/ours.pdf"
pdftotext "$out/ours.pdf" "$out/pdftotext.txt" 2>&1 || true
check "pdftotext reads our words" test "$(words "$out/pdftotext.txt")" = "$expected"
check "our PDF holds the picture" test "$(pdfimages -list "$out/ours.pdf" | tail -n +3 | wc -l)" = 1
# The .doc names Times New Roman: the text's font is listed (standard or embedded).
check "pdffonts lists the text's font" grep -qiE 'Times|Serif' <(pdffonts "$out/ours.pdf")
if [ "$failed" != 0 ]; then
  for f in "$out"/*-ours.txt "$out"/*-reference.txt "$out"/*-tokens.txt "$out"/antiword.txt "$out"/catdoc.txt "$out"/ours.txt "$out"/pdftotext.txt; do echo "== $f"; head -40 "$f"; done
fi
exit $failed
