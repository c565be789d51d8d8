#!/usr/bin/env bash
# Makes a 2,000-page RTF (20,000 paragraphs with bold and coloured runs, 5,000 list items) and one of ten
# times that, times LibreOffice natively on the first (soffice --headless --convert-to, .rtf to .txt and
# that text back to .rtf, best of three, less the time of the same calls on a one-line file), then runs
# docconvert_bench.exe on both files with those figures; LibreOffice's .doc of both files is timed to
# text the same way by LibreOffice, antiword and docconvert_bench.exe; LibreOffice's .docx of the first file
# and its .odt of that .docx are timed from .docx to .odt, .odt to .docx and .docx to .txt by LibreOffice
# and docconvert_bench.exe; LibreOffice's .doc -> .odt and .rtf -> .pdf of the first file are timed beside
# docconvert_bench.exe's.
# Usage: bench/docconvert-bench.sh   (after scripts/build.sh x64 docconvert_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
rng = random.Random(11)
words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(3000)]
def sentence(n):
    return " ".join(rng.choice(words) for _ in range(n))
def document(scale):
    out = [r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}}",
           r"{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}", "\n"]
    for block in range(1000 * scale):
        # 20 paragraphs a block, with a page break after every ten: 2,000 pages at scale 1.
        for p in range(15):
            out.append(r"\pard\plain\f%d\fs24 %s {\b %s} {\cf%d %s} %s\par" % (
                p % 2, sentence(6), sentence(2), 1 + p % 2, sentence(3), sentence(8)) + "\n")
            if p == 9:
                out.append(r"\page" + "\n")
        for item in range(5):
            out.append(r"\pard\plain\li720\fi-360{\listtext %d.\tab}%s\par" % (item + 1, sentence(7)) + "\n")
        out.append(r"\page" + "\n")
    out.append("}")
    return "".join(out)
open(os.path.join(work, "big.rtf"), "w").write(document(1))
open(os.path.join(work, "big10.rtf"), "w").write(document(10))
open(os.path.join(work, "tiny.rtf"), "w").write(r"{\rtf1\ansi x\par}")
PY
soffice_ms() { # file filter -> best of three wall times in ms of one soffice conversion into $work/peer
  local best=0 t s e
  for _ in 1 2 3; do
    rm -rf "$work/peer"; mkdir "$work/peer"
    s=$(date +%s%N)
    soffice -env:UserInstallation="file://$work/profile" --headless --norestore --convert-to "$2" \
      --outdir "$work/peer" "$1" >/dev/null 2>&1
    e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); if [ $best = 0 ] || [ $t -lt $best ]; then best=$t; fi
  done
  echo $best
}
soffice_ms "$work/tiny.rtf" 'txt:Text (encoded):UTF8' >/dev/null # the profile is made once, untimed
startup=$(soffice_ms "$work/tiny.rtf" 'txt:Text (encoded):UTF8')
to_text=$(soffice_ms "$work/big.rtf" 'txt:Text (encoded):UTF8')
cp "$work/peer/big.txt" "$work/peer-big.txt"
to_rtf=$(soffice_ms "$work/peer-big.txt" 'rtf:Rich Text Format')
echo "soffice start-up ${startup} ms; .rtf -> .txt $((to_text - startup)) ms, .txt -> .rtf $((to_rtf - startup)) ms (start-up taken off)"
# LibreOffice's .doc of both files (untimed), then .doc -> .txt by LibreOffice and by antiword.
for name in big big10; do
  soffice -env:UserInstallation="file://$work/profile" --headless --norestore --convert-to 'doc:MS Word 97' \
    --outdir "$work" "$work/$name.rtf" >/dev/null 2>&1
done
doc_text=$(soffice_ms "$work/big.doc" 'txt:Text (encoded):UTF8')
antiword_ms=0
if command -v antiword >/dev/null; then
  for _ in 1 2 3; do
    s=$(date +%s%N); antiword "$work/big.doc" > "$work/antiword.txt"; e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); if [ $antiword_ms = 0 ] || [ $t -lt $antiword_ms ]; then antiword_ms=$t; fi
  done
fi
echo "soffice .doc -> .txt $((doc_text - startup)) ms (start-up taken off); antiword ${antiword_ms} ms"
# LibreOffice's .docx of the first file (untimed); its .odt comes from the timed .docx -> .odt.
soffice -env:UserInstallation="file://$work/profile" --headless --norestore --convert-to 'docx:MS Word 2007 XML' \
  --outdir "$work" "$work/big.rtf" >/dev/null 2>&1
docx_odt=$(soffice_ms "$work/big.docx" 'odt:writer8')
cp "$work/peer/big.odt" "$work/big.odt"
odt_docx=$(soffice_ms "$work/big.odt" 'docx:MS Word 2007 XML')
docx_text=$(soffice_ms "$work/big.docx" 'txt:Text (encoded):UTF8')
echo "soffice .docx -> .odt $((docx_odt - startup)) ms, .odt -> .docx $((odt_docx - startup)) ms," \
  ".docx -> .txt $((docx_text - startup)) ms (start-up taken off)"
# LibreOffice's .doc -> .odt and .rtf -> .pdf of the first file.
doc_odt=$(soffice_ms "$work/big.doc" 'odt:writer8')
rtf_pdf=$(soffice_ms "$work/big.rtf" 'pdf:writer_pdf_Export')
echo "soffice .doc -> .odt $((doc_odt - startup)) ms, .rtf -> .pdf $((rtf_pdf - startup)) ms (start-up taken off)"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/docconvert_bench.exe" "Z:${work//\//\\}" \
  "$((to_text - startup))" "$((to_rtf - startup))" "$((doc_text - startup))" "$antiword_ms" \
  "$((docx_odt - startup))" "$((odt_docx - startup))" "$((docx_text - startup))" \
  "$((doc_odt - startup))" "$((rtf_pdf - startup))"
