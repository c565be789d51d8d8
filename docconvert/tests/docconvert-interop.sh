#!/usr/bin/env bash
# LibreOffice and unrtf against the document converter (DocConvertInterop.ConvertsForTheInteropCheck):
# LibreOffice's RTF of a page with bold, colours, two lists, a table and a PNG picture becomes text with
# the words of LibreOffice's own text export; the RTF we write is read by LibreOffice and by unrtf with
# our words, and LibreOffice finds its bold, colours, lists, table and picture (a metafile one too).
# Usage: docconvert-interop.sh <emulator> <docconvert_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
interop_begin docconvert-interop "$1" "$2" soffice unrtf python3
soffice_run() {
  soffice -env:UserInstallation="file://$out/profile" --headless --norestore "$@" >/dev/null 2>&1
}
# Alphabetic words in order, so that list marks, numbers and spacing do not count.
words() { python3 -c 'import re,sys; print(" ".join(re.findall(r"[^\W\d_]+", open(sys.argv[1], encoding="utf-8", errors="replace").read())))' "$1"; }

png=$(python3 -c 'import base64,struct,zlib
raw = b"".join(b"\0" + b"\xff\x00\x00" * 4 for _ in range(4))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
print(base64.b64encode(data).decode())')
cat > "$out/lo.html" <<HTML
<html><body>
<p>Opening <b>strong words</b> and <font color="#ff0000">red words</font> and <font color="#0000ff">blue words</font>.</p>
<ol><li>first numbered</li><li>second numbered</li></ol>
<ul><li>first bullet</li><li>second bullet</li></ul>
<table border="1"><tr><td>north west</td><td>north east</td></tr><tr><td>south west</td><td>south east</td></tr></table>
<p><img src="data:image/png;base64,$png" width="40" height="40"> after picture</p>
</body></html>
HTML
(cd "$out" && soffice_run --convert-to 'rtf:Rich Text Format' lo.html && mv lo.rtf lo-raw.rtf && \
  soffice_run --convert-to 'txt:Text (encoded):UTF8' lo-raw.rtf && mv lo-raw.txt lo-reference.txt && mv lo-raw.rtf lo.rtf)
check "LibreOffice wrote lo.rtf" test -s "$out/lo.rtf"
check "lo.rtf holds a picture" grep -q 'pngblip\|jpegblip\|wmetafile' "$out/lo.rtf"
interop_write QUORVEL_DOCCONVERT_INTEROP_OUT DocConvertInterop.ConvertsForTheInteropCheck >/dev/null || true
check "our text of LibreOffice's RTF has its words" \
  test "$(words "$out/lo-ours.txt")" = "$(words "$out/lo-reference.txt")"

expected="Quorvel heading Boldword then Redword and Blueword Numberedone Numberedtwo Bulletone Bullettwo Cellone Celltwo Cellthree Cellfour Closing words"
check "ours.rtf written" test -s "$out/ours.rtf"
(cd "$out" && soffice_run --convert-to 'txt:Text (encoded):UTF8' ours.rtf && soffice_run --convert-to html ours.rtf)
check "LibreOffice reads our words" test "$(words "$out/ours.txt")" = "$expected"
# unrtf saves pictures beside it and names them in its text (before the text that follows), with notes on
# lines of their own.
(cd "$out" && unrtf --text ours.rtf 2>/dev/null | sed -n '/^-----------------/,$p' | tail -n +2 |
  grep -v '^###' | sed 's/pict[0-9]*\.[a-z]*//' > unrtf.txt) || true
check "unrtf reads our words" test "$(words "$out/unrtf.txt")" = "$expected"
html=$(tr -d '\n' < "$out/ours.html" | tr 'A-Z' 'a-z')
check "LibreOffice finds bold" grep -q '<b>boldword</b>' <<<"$html"
check "LibreOffice finds red" grep -q '#ff0000' <<<"$html"
check "LibreOffice finds blue" grep -q '#0000ff' <<<"$html"
check "LibreOffice finds a numbered list" grep -q '<ol' <<<"$html"
check "LibreOffice finds a bulleted list" grep -q '<ul' <<<"$html"
check "LibreOffice finds a table" grep -q '<table' <<<"$html"
check "LibreOffice finds a picture" grep -q '<img' <<<"$html"
# The WordPad form: the picture as a bitmap inside a metafile, which LibreOffice shows too.
check "ours-wordpad.rtf holds a metafile" grep -q 'wmetafile8' "$out/ours-wordpad.rtf"
(cd "$out" && soffice_run --convert-to html ours-wordpad.rtf)
check "LibreOffice finds the metafile picture" grep -qi '<img' "$out/ours-wordpad.html"
check "LibreOffice reads our words beside the metafile" \
  test "$(words <(sed 's/<[^>]*>/ /g' "$out/ours-wordpad.html"))" = "$(words <(sed 's/<[^>]*>/ /g' "$out/ours.html"))"
if [ "$failed" != 0 ]; then
  for f in lo-reference.txt lo-ours.txt ours.txt unrtf.txt; do echo "== $f"; cat "$out/$f" 2>/dev/null | head -40; done
fi
exit $failed
