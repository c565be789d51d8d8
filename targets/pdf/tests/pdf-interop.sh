#!/usr/bin/env bash
# qpdf and poppler read what the PDF writer writes: the test program writes one scene at 72 and at
# 150 dpi (PdfWriterInterop.WritesTheProbedDocuments), qpdf --check must accept both, and pdftoppm must
# draw each at its own resolution without a message, with the colours of the scene at their places.
# Usage: pdf-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin pdf-writer-interop "$1" "$2" qpdf pdftoppm python3
interop_write QUORVEL_PDF_INTEROP_OUT PdfWriterInterop.WritesTheProbedDocuments >/dev/null

for dpi in 72 150; do
  pdf="$out/scene$dpi.pdf"
  if [ ! -s "$pdf" ]; then
    echo "FAIL scene$dpi.pdf was not written"
    failed=1
    continue
  fi
  check "qpdf --check scene$dpi.pdf" qpdf --check "$pdf"
  messages=$(pdftoppm -r "$dpi" -f 1 -l 1 "$pdf" "$out/page$dpi" 2>&1 >/dev/null || echo "exit code $?")
  check "pdftoppm scene$dpi.pdf prints nothing (${messages:-no message})" test -z "$messages"
  check "pdftoppm scene$dpi.pdf at $dpi dpi: colours in place" python3 "$here/pdf-probes.py" "$out/page$dpi-1.ppm"
done
exit $failed
