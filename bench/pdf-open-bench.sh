#!/usr/bin/env bash
# Makes the inputs of pdf_open_bench (a 2,000-page Ghostscript file and a 100,000-object file rewritten by
# qpdf with object streams), times pdfinfo and qpdf --show-npages on them (best of three), then runs
# pdf_open_bench.exe with those figures so that it prints both and the ratios.
# Usage: bench/pdf-open-bench.sh   (after scripts/build.sh x64 pdf_open_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/pages.ps" <<'PS'
/Helvetica findfont 12 scalefont setfont
1 1 2000 { 72 720 moveto (Page ) show 5 string cvs show showpage } for
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$work/pages.pdf" "$work/pages.ps"
python3 - "$work/objects-plain.pdf" <<'PY'
import sys
count = 100000
out = bytearray(b"%PDF-1.5\n")
offsets = {}
def obj(n, body):
    offsets[n] = len(out)
    out.extend(b"%d 0 obj\n%s\nendobj\n" % (n, body))
obj(1, b"<< /Type /Catalog /Pages 2 0 R /Extra 4 0 R >>")
obj(2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
obj(4, b"[" + b" ".join(b"%d 0 R" % n for n in range(5, count + 1)) + b"]")
for n in range(5, count + 1):
    obj(n, b"<< /N %d /Name /Item /Value (text %d) >>" % (n, n))
xref = len(out)
out.extend(b"xref\n0 %d\n0000000000 65535 f \n" % (count + 1))
for n in range(1, count + 1):
    out.extend(b"%010d 00000 n \n" % offsets[n])
out.extend(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count + 1, xref))
open(sys.argv[1], "wb").write(out)
PY
qpdf --object-streams=generate "$work/objects-plain.pdf" "$work/objects.pdf"
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
args=()
for f in pages objects; do
  args+=("$(ms pdfinfo -f 1 -l 99999 -box "$work/$f.pdf")" "$(ms qpdf --show-npages "$work/$f.pdf")")
done
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/pdf_open_bench.exe" "Z:${work//\//\\}" "${args[@]}"
