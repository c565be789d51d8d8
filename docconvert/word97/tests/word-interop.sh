#!/usr/bin/env bash
# LibreOffice against the Word 97-2003 reader (WordInterop.ConvertsForTheInteropCheck): LibreOffice's .doc
# files (bold, a table, two lists, a PNG and a JPEG picture, a hyperlink) become text with the words of
# LibreOffice's own text export, and the pictures and the link come through as tokens; the .doc we write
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
PY
for name in bold table lists png jpeg link; do
  (cd "$out" && soffice_run --convert-to 'doc:MS Word 97' "$name.html" && \
    soffice_run --convert-to 'txt:Text (encoded):UTF8' "$name.doc" && mv "$name.txt" "$name-reference.txt")
  check "LibreOffice wrote $name.doc" test -s "$out/$name.doc"
done
interop_write QUORVEL_WORD_INTEROP_OUT WordInterop.ConvertsForTheInteropCheck >/dev/null || true
# The plain-text writer leaves a link's shown text out, so the link's page is checked by its tokens.
for name in bold table lists png jpeg; do
  check "our text of $name.doc has LibreOffice's words" \
    test "$(words "$out/$name-ours.txt")" = "$(words "$out/$name-reference.txt")"
done
check "the bold run is bold" grep -q '^BoldOn$' "$out/bold-tokens.txt"
check "the table comes through" grep -q '^TableBegin$' "$out/table-tokens.txt"
check "the lists come through" grep -q '^ListItem$' "$out/lists-tokens.txt"
check "the PNG picture comes through" grep -q '^Picture png$' "$out/png-tokens.txt"
check "the JPEG picture comes through" grep -q '^Picture jpg$' "$out/jpeg-tokens.txt"
check "the link comes through" grep -q '^HyperlinkBegin http://example.org/page$' "$out/link-tokens.txt"
check "the link's text comes through" grep -q '^HyperlinkText "the example site"$' "$out/link-tokens.txt"

# Our .doc read by antiword, catdoc and LibreOffice; its container listed by olefile.
expected="Quorvel opening Boldword plain Centred words Itemone Itemtwo Closing words"
check "ours.doc written" test -s "$out/ours.doc"
antiword "$out/ours.doc" > "$out/antiword.txt" 2>&1 || true
catdoc -d utf-8 "$out/ours.doc" > "$out/catdoc.txt" 2>&1 || true
(cd "$out" && soffice_run --convert-to 'txt:Text (encoded):UTF8' ours.doc && soffice_run --convert-to html ours.doc &&
  soffice_run --convert-to odt ours.doc)
# antiword marks the picture "[pic]"; catdoc leaves out the text before a picture character on its line,
# in LibreOffice's own .doc files as well.
check "antiword reads our words and the picture" \
  test "$(words "$out/antiword.txt")" = "${expected/Closing/Closing pic}"
check "catdoc reads our words" test "$(words "$out/catdoc.txt")" = "${expected/Closing /}"
check "LibreOffice reads our words" test "$(words "$out/ours.txt")" = "$expected"
check "LibreOffice finds bold" grep -qi '<b>boldword</b>' <(tr -d '\n' < "$out/ours.html")
check "LibreOffice finds our red 8 x 8 PNG, one inch wide" "$py" - "$out/ours.odt" <<'PY'
import io, re, sys, zipfile
from PIL import Image
odt = zipfile.ZipFile(sys.argv[1])
pictures = [n for n in odt.namelist() if n.startswith("Pictures/")]
assert len(pictures) == 1, pictures
image = Image.open(io.BytesIO(odt.read(pictures[0]))).convert("RGB")
assert image.size == (8, 8) and image.getpixel((4, 4)) == (255, 0, 0), (image.size, image.getpixel((4, 4)))
frame = re.search(r'<draw:frame[^>]*svg:width="([0-9.]+)(in|cm)"', odt.read("content.xml").decode())
assert frame, "no frame"
inches = float(frame.group(1)) / (2.54 if frame.group(2) == "cm" else 1)
assert abs(inches - 1.0) < 0.01, inches
PY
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
