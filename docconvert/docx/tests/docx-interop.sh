#!/usr/bin/env bash
# LibreOffice, pandoc and python-docx against the .docx and .odt readers and writers
# (DocxInterop.ConvertsForTheInteropCheck): the .docx files each of them writes, and LibreOffice's .odt,
# become text with the words of LibreOffice's own text export; every package we write passes `unzip -t`
# and `xmllint --noout` part by part, LibreOffice reads our words from it and finds its bold, italic,
# colours, lists, table and picture; .docx to .odt to .docx keeps words, bold and list numbers.
# Usage: docx-interop.sh <emulator> <docconvert_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin docx-interop "$1" "$2" soffice pandoc python3 unzip xmllint
soffice_run() {
  soffice -env:UserInstallation="file://$out/profile" --headless --norestore "$@" >/dev/null 2>&1
}
# Alphabetic words in order, so that list marks, numbers and spacing do not count.
words() { python3 -c 'import re,sys; print(" ".join(re.findall(r"[^\W\d_]+", open(sys.argv[1], encoding="utf-8", errors="replace").read())))' "$1"; }
to_text() { (cd "$out" && soffice_run --convert-to 'txt:Text (encoded):UTF8' --outdir "$out/lo-text" "$1"); }

# The system's Python, which holds the Debian python-docx module.
system_python=/usr/bin/python3
[ -x "$system_python" ] || system_python=python3
"$system_python" - "$out" <<'PYTHON'
import base64, struct, sys, zlib
out = sys.argv[1]
raw = b"".join(b"\0" + b"\xff\x00\x00" * 4 for _ in range(4))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(out + "/red.png", "wb").write(png)
with open(out + "/lo.html", "w") as f:
    f.write("""<html><body>
<p>Opening <b>strong words</b> and <i>slanted words</i> and <font color="#ff0000">red words</font>.</p>
<ol><li>first numbered</li><li>second numbered</li></ol>
<ul><li>first bullet</li><li>second bullet</li></ul>
<table border="1"><tr><td>north west</td><td>north east</td></tr><tr><td>south west</td><td>south east</td></tr></table>
<p><img src="data:image/png;base64,%s" width="40" height="40"> after picture</p>
</body></html>""" % base64.b64encode(png).decode())
with open(out + "/pandoc.md", "w") as f:
    f.write("# Pandoc heading\n\nSome **bold words** and *italic words* here.\n\n1. alpha item\n2. beta item\n\n"
            "- gamma bullet\n- delta bullet\n\n| left | right |\n|------|-------|\n| one | two |\n\n"
            "![a picture](red.png)\n\nLast words.\n")
import docx
from docx.shared import Inches, RGBColor
d = docx.Document()
d.add_heading("Python heading", level=1)
p = d.add_paragraph("Plain start ")
p.add_run("bold part").bold = True
p.add_run(" and ")
r = p.add_run("green part")
r.font.color.rgb = RGBColor(0x00, 0x80, 0x00)
d.add_paragraph("first bulleted", style="List Bullet")
d.add_paragraph("second bulleted", style="List Bullet")
d.add_paragraph("first counted", style="List Number")
t = d.add_table(rows=2, cols=2)
for i, cell in enumerate(t._cells):
    cell.text = ["top left", "top right", "bottom left", "bottom right"][i]
d.add_picture(out + "/red.png", width=Inches(0.5))
d.add_paragraph("Closing paragraph")
d.save(out + "/pydocx.docx")
PYTHON
(cd "$out" && soffice_run --convert-to 'docx:MS Word 2007 XML' lo.html && soffice_run --convert-to 'rtf:Rich Text Format' lo.html &&
  soffice_run --convert-to 'odt:writer8' lo.html)
(cd "$out" && pandoc pandoc.md -o pandoc.docx)
for f in lo pandoc pydocx; do
  check "$f.docx was written" test -s "$out/$f.docx"
  to_text "$f.docx"
done
to_text lo.rtf
check "lo.odt was written" test -s "$out/lo.odt"
to_text lo.odt

interop_write QUORVEL_DOCX_INTEROP_OUT DocxInterop.ConvertsForTheInteropCheck >/dev/null || true
for f in lo pandoc pydocx; do
  check "our text of $f.docx has LibreOffice's words" test "$(words "$out/$f-ours.txt")" = "$(words "$out/lo-text/$f.txt")"
done
check "our text of lo.odt has LibreOffice's words" test "$(words "$out/lo-odt-ours.txt")" = "$(words "$out/lo-text/lo.txt")"

# Every package we wrote is a sound zip of well-formed XML parts.
for f in ours.docx lo-from-rtf.docx ours.odt lo-from-docx.odt lo-round-trip.docx; do
  check "$f passes unzip -t" unzip -tq "$out/$f"
  rm -rf "$out/x-$f" && mkdir "$out/x-$f" && unzip -q "$out/$f" -d "$out/x-$f"
  while IFS= read -r -d '' part; do
    check "$f: ${part#"$out/x-$f/"} is well-formed" xmllint --noout "$part"
  done < <(find "$out/x-$f" -type f \( -name '*.xml' -o -name '*.rels' \) -print0)
done

expected="Quorvel heading Boldword then Italicword and Redword and Blueword Numberedone Numberedtwo Bulletone Bullettwo Cellone Celltwo Cellthree Cellfour Closing words"
for f in ours.docx ours.odt; do
  to_text "$f"
  check "LibreOffice reads our words from $f" test "$(words "$out/lo-text/${f%.*}.txt")" = "$expected"
  rm -f "$out/ours.html"
  (cd "$out" && soffice_run --convert-to html "$f")
  # Spans that only carry a background are left out of the comparison.
  html=$(tr -d '\n' < "$out/ours.html" | tr 'A-Z' 'a-z' | sed 's:</\?span[^>]*>::g')
  check "LibreOffice finds bold in $f" grep -q '<b>boldword</b>' <<<"$html"
  check "LibreOffice finds italic in $f" grep -q '<i>italicword</i>' <<<"$html"
  check "LibreOffice finds red in $f" grep -q '#ff0000' <<<"$html"
  check "LibreOffice finds blue in $f" grep -q '#0000ff' <<<"$html"
  check "LibreOffice finds a numbered list in $f" grep -q '<ol' <<<"$html"
  check "LibreOffice finds a bulleted list in $f" grep -q '<ul' <<<"$html"
  check "LibreOffice finds a table in $f" grep -q '<table' <<<"$html"
  check "LibreOffice finds a picture in $f" grep -q '<img' <<<"$html"
done
# LibreOffice's .docx through our .odt and back to .docx keeps its words, bold and list numbers.
to_text lo-round-trip.docx
check ".docx to .odt to .docx keeps the words" test "$(words "$out/lo-text/lo-round-trip.txt")" = "$(words "$out/lo-text/lo.txt")"
(cd "$out" && soffice_run --convert-to html lo-round-trip.docx)
round=$(tr '\n' ' ' < "$out/lo-round-trip.html" | tr 'A-Z' 'a-z' | sed 's:</\?span[^>]*>::g')
check ".docx to .odt to .docx keeps bold" grep -q '<b>strong *words</b>' <<<"$round"
check ".docx to .odt to .docx keeps the list numbers" grep -q '^ *2\. *second numbered' "$out/lo-text/lo-round-trip.txt"
# LibreOffice's RTF through our .docx and back to RTF keeps LibreOffice's words.
to_text lo-from-rtf.docx
check "LibreOffice reads the words of its RTF from our .docx" \
  test "$(words "$out/lo-text/lo-from-rtf.txt")" = "$(words "$out/lo-text/lo.txt")"
to_text lo-round.rtf
check "our .docx read back keeps the words" test "$(words "$out/lo-text/lo-round.txt")" = "$(words "$out/lo-text/lo.txt")"
if [ "$failed" != 0 ]; then
  for f in lo-text/lo.txt lo-ours.txt lo-text/pandoc.txt pandoc-ours.txt lo-text/pydocx.txt pydocx-ours.txt lo-text/ours.txt; do
    echo "== $f"; head -40 "$out/$f" 2>/dev/null || true
  done
fi
exit $failed
