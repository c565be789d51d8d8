#!/usr/bin/env bash
# netpbm reads what the raster codecs write: the test program writes one file of each format and kind
# (RasterInterop.WritesFilesForNetpbm), then netpbm's tools turn each back into the reference picture.
# Usage: netpbm-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin netpbm-interop "$1" "$2" pamfile pnmtoplainpnm pcxtoppm rasttopnm tgatoppm ppmtopgm wbmptopbm
interop_write QUORVEL_RASTER_INTEROP_OUT RasterInterop.WritesFilesForNetpbm
cd "$out"
for f in p1.pbm p2.pgm p3.ppm p4.pbm p5.pgm p6.ppm; do
  check "pamfile $f" pamfile "$f"
done
check "P1 = P4" cmp <(pnmtoplainpnm p1.pbm) <(pnmtoplainpnm p4.pbm)
check "P2 = P5" cmp <(pnmtoplainpnm p2.pgm) <(pnmtoplainpnm p5.pgm)
check "P3 = P6" cmp <(pnmtoplainpnm p3.ppm) <(pnmtoplainpnm p6.ppm)
check "pcxtoppm" cmp <(pcxtoppm a.pcx) ref.ppm
check "rasttopnm" cmp <(rasttopnm a.ras 2>/dev/null) ref.ppm
check "tgatoppm true colour" cmp <(tgatoppm a.tga) ref.ppm
check "tgatoppm colour-mapped" cmp <(tgatoppm mapped.tga) mapped.ppm
check "tgatoppm grey" cmp <(tgatoppm grey.tga | ppmtopgm) grey.pgm
check "wbmptopbm" cmp <(wbmptopbm bw.wbmp) bw.pbm
exit $failed
