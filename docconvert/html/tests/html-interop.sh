#!/usr/bin/env bash
# LibreOffice, pandoc and w3m against the HTML reader and writer (HtmlInterop.ConvertsForTheInteropCheck):
# the pages LibreOffice and pandoc write, and hand-written ones in a Cyrillic code page and in UTF-16,
# become text with the words `w3m -dump` shows; every page we write passes `xmllint --html`, and
# LibreOffice and w3m show our words from it. With xpstopdf, an .xps made by python3's zipfile (checked
# by xpstopdf and pdftotext) is read to its text as well.
# Usage: html-interop.sh <emulator> <docconvert_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin html-interop "$1" "$2" soffice pandoc python3 w3m xmllint xpstopdf pdftotext
soffice_run() {
  soffice -env:UserInstallation="file://$out/profile" --headless --norestore "$@" >/dev/null 2>&1
}
# Alphabetic words in order, so that list marks, numbers and spacing do not count.
words() { python3 -c 'import re,sys; print(" ".join(re.findall(r"[^\W\d_]+", open(sys.argv[1], encoding="utf-8", errors="replace").read())))' "$1"; }
dump_words() { w3m -dump -T text/html -O UTF-8 "$1" > "$1.dump"; words "$1.dump"; }

cat > "$out/sample.md" <<'MARKDOWN'
# Sample heading

Some **bold words** and *italic words* with café here & there.

1. alpha item
2. beta item

- gamma bullet
- delta bullet

| left | right |
|------|-------|
| one  | two   |

A [link to somewhere](http://example.com/page) in text.

Last words.
MARKDOWN
(cd "$out" && pandoc -s sample.md -o pandoc.html --metadata title=Sample && pandoc sample.md -o sample.docx)
(cd "$out" && soffice_run --convert-to html sample.docx && mv sample.html lo.html)
check "LibreOffice wrote lo.html" test -s "$out/lo.html"
python3 - "$out" <<'PYTHON'
import sys, zipfile
out = sys.argv[1]
page = "<html><head><meta charset=\"windows-1251\"><title>t</title></head><body><p>Привет мир and more</p></body></html>"
open(out + "/cyrillic.html", "wb").write(page.encode("cp1251"))
page = "<html><body><p>Wide words</p><ul><li>café item</li></ul></body></html>"
open(out + "/utf16.html", "wb").write(b"\xff\xfe" + page.encode("utf-16-le"))
# A two-page .xps whose runs are stored bottom-up on the first page.
def glyphs(x, y, text):
    return '<Glyphs OriginX="%d" OriginY="%d" FontRenderingEmSize="12" UnicodeString="%s" Fill="#ff000000" FontUri="/Resources/font.ttf"/>' % (x, y, text)
pages = [[glyphs(96, 200, "Lower line"), glyphs(96, 100, "Upper line")], [glyphs(96, 100, "Second page")]]
with zipfile.ZipFile(out + "/sample.xps", "w") as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="utf-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="fdseq" ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/><Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/><Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/><Default Extension="ttf" ContentType="application/vnd.ms-opentype"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Type="http://schemas.microsoft.com/xps/2005/06/fixedrepresentation" Target="/FixedDocSeq.fdseq" Id="R0"/></Relationships>')
    z.writestr("FixedDocSeq.fdseq", '<FixedDocumentSequence xmlns="http://schemas.microsoft.com/xps/2005/06"><DocumentReference Source="/Documents/1/FixedDoc.fdoc"/></FixedDocumentSequence>')
    z.writestr("Documents/1/FixedDoc.fdoc", '<FixedDocument xmlns="http://schemas.microsoft.com/xps/2005/06">' + "".join('<PageContent Source="Pages/%d.fpage"/>' % (i + 1) for i in range(len(pages))) + '</FixedDocument>')
    for i, runs in enumerate(pages):
        z.writestr("Documents/1/Pages/%d.fpage" % (i + 1), '<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06" xml:lang="en-US">' + "".join(runs) + '</FixedPage>')
    z.write("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Resources/font.ttf")
PYTHON
xpstopdf "$out/sample.xps" "$out/sample-xps.pdf" 2>/dev/null && pdftotext "$out/sample-xps.pdf" "$out/sample-xps.txt" || true
check "xpstopdf and pdftotext read the .xps" test "$(words "$out/sample-xps.txt")" = "Upper line Lower line Second page"

QUORVEL_HTML_INTEROP_XPS=${QUORVEL_HTML_INTEROP_XPS:-1} interop_write QUORVEL_HTML_INTEROP_OUT HtmlInterop.ConvertsForTheInteropCheck >/dev/null || true
for f in lo pandoc; do
  check "our text of $f.html has the words w3m shows" test "$(words "$out/$f-ours.txt")" = "$(dump_words "$out/$f.html")"
done
check "our text of cyrillic.html has its words" test "$(words "$out/cyrillic-ours.txt")" = "Привет мир and more"
check "our text of utf16.html has its words" test "$(words "$out/utf16-ours.txt")" = "Wide words café item"
# The text writer ends a page without a blank, so only the letters are compared.
check "our text of the .xps has its words in reading order" \
  test "$(tr -d ' \r\n\357\273\277' < "$out/xps-ours.txt")" = "UpperlineLowerlineSecondpage"

expected="Quorvel heading Boldword then Italicword and Redword and Oddfont Centredword Numberedone Numberedtwo Bulletone Bullettwo Cellone Celltwo Cellthree Closing words"
for f in ours.html from-docx.html; do
  check "$f passes xmllint --html" test -z "$(xmllint --html --noout "$out/$f" 2>&1)"
  check "$f holds no script" test -z "$(grep -i '<script' "$out/$f")"
done
# w3m shows the picture as "[png]".
check "w3m shows our words" test "$(dump_words "$out/ours.html")" = "${expected/Cellthree/Cellthree png}"
check "w3m shows the words of our page from LibreOffice's .docx" test "$(dump_words "$out/from-docx.html")" = "$(dump_words "$out/lo.html")"
rm -rf "$out/lo-text" && (cd "$out" && soffice_run --convert-to 'txt:Text (encoded):UTF8' --outdir "$out/lo-text" ours.html)
check "LibreOffice shows our words" test "$(words "$out/lo-text/ours.txt")" = "$expected"
html=$(tr -d '\n' < "$out/ours.html" | tr 'A-Z' 'a-z')
check "our page has its lists, table and picture" grep -q '<ol class.*<ul class.*<table.*<img' <<<"$html"
if [ "$failed" != 0 ]; then
  for f in lo-ours.txt lo.html.dump pandoc-ours.txt pandoc.html.dump cyrillic-ours.txt utf16-ours.txt xps-ours.txt ours.html lo-text/ours.txt; do
    echo "== $f"; head -c 3000 "$out/$f" 2>/dev/null | head -40 || true
  done
fi
exit $failed
