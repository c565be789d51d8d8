#!/usr/bin/env bash
# Makes a 2,000-page HTML page (20,000 paragraphs whose runs use 200 class rules, lists and tables) and one
# of ten times that, and a 500-page .xps and one of ten times that; times LibreOffice (soffice --headless
# --convert-to txt, best of three, less the time of the same call on a one-line page) and `w3m -dump` on
# the first page, and xpstopdf with pdftotext on the first .xps, then runs docconvert_bench.exe --html on
# all four files with those figures.
# Usage: bench/html-bench.sh   (after scripts/build.sh x64 docconvert_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, random, sys, zipfile
work = sys.argv[1]
rng = random.Random(7)
words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(3000)]
def sentence(n):
    return " ".join(rng.choice(words) for _ in range(n))
def page(scale):
    rules = "\n".join(".c%d { color: #%06x; font-size: %dpt }" % (i, rng.randrange(1 << 24), 8 + i % 10) for i in range(200))
    out = ["<html><head><meta charset=\"utf-8\"><title>bench</title><style>\n", rules, "\n.gone { display: none }\n</style></head><body>\n"]
    for block in range(1000 * scale):
        for p in range(15):
            out.append('<p class="c%d">%s <b>%s</b> <span class="c%d">%s</span> %s</p>\n' % (
                rng.randrange(200), sentence(6), sentence(2), rng.randrange(200), sentence(3), sentence(8)))
        out.append("<ol>" + "".join("<li>%s</li>" % sentence(7) for _ in range(5)) + "</ol>\n")
        out.append("<table><tr><td>%s</td><td>%s</td></tr></table>\n" % (sentence(3), sentence(3)))
    out.append("</body></html>\n")
    return "".join(out)
open(os.path.join(work, "big.html"), "w").write(page(1))
open(os.path.join(work, "big10.html"), "w").write(page(10))
open(os.path.join(work, "tiny.html"), "w").write("<html><body><p>x</p></body></html>")
def xps(path, pages):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="utf-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="fdseq" ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/><Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/><Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/><Default Extension="ttf" ContentType="application/vnd.ms-opentype"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>')
        z.writestr("_rels/.rels", '<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Type="http://schemas.microsoft.com/xps/2005/06/fixedrepresentation" Target="/FixedDocSeq.fdseq" Id="R0"/></Relationships>')
        z.writestr("FixedDocSeq.fdseq", '<FixedDocumentSequence xmlns="http://schemas.microsoft.com/xps/2005/06"><DocumentReference Source="/Documents/1/FixedDoc.fdoc"/></FixedDocumentSequence>')
        z.writestr("Documents/1/FixedDoc.fdoc", '<FixedDocument xmlns="http://schemas.microsoft.com/xps/2005/06">' + "".join('<PageContent Source="Pages/%d.fpage"/>' % (i + 1) for i in range(pages)) + "</FixedDocument>")
        z.write("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Resources/font.ttf")
        for i in range(pages):
            runs = "".join('<Glyphs OriginX="96" OriginY="%d" FontRenderingEmSize="12" FontUri="/Resources/font.ttf" UnicodeString="%s" Fill="#ff000000"/>' % (100 + 16 * line, sentence(8)) for line in reversed(range(40)))
            z.writestr("Documents/1/Pages/%d.fpage" % (i + 1), '<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06" xml:lang="en-US">' + runs + "</FixedPage>")
xps(os.path.join(work, "big.xps"), 500)
xps(os.path.join(work, "big10.xps"), 5000)
PY
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
quiet() { "$@" 2>/dev/null; }
soffice_txt() {
  rm -rf "$work/peer"; mkdir "$work/peer"
  soffice -env:UserInstallation="file://$work/profile" --headless --norestore --convert-to 'txt:Text (encoded):UTF8' \
    --outdir "$work/peer" "$1"
}
xps_txt() { xpstopdf "$1" "$work/peer.pdf" && pdftotext "$work/peer.pdf" "$work/peer-xps.txt"; }
xps_txt "$work/big.xps" 2>/dev/null || { echo "html-bench: xpstopdf cannot read the .xps" >&2; exit 1; }
soffice_txt "$work/tiny.html" >/dev/null 2>&1 # the profile is made once, untimed
startup=$(ms quiet soffice_txt "$work/tiny.html")
soffice_ms=$(( $(ms quiet soffice_txt "$work/big.html") - startup ))
w3m_ms=$(ms quiet w3m -dump -T text/html "$work/big.html")
xps_ms=$(ms quiet xps_txt "$work/big.xps")
echo "soffice start-up ${startup} ms; .html -> .txt ${soffice_ms} ms (start-up taken off); w3m -dump ${w3m_ms} ms;" \
  "xpstopdf + pdftotext ${xps_ms} ms"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/docconvert_bench.exe" --html "Z:${work//\//\\}" \
  "$soffice_ms" "$w3m_ms" "$xps_ms"
