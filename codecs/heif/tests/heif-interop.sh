#!/usr/bin/env bash
# Debian's libheif tools read the HEIF files the program saves: the test program writes a lossless and a
# lossy file and the source picture (HeifEncoderBuiltTool.WritesHeifFiles), heif-info describes each and
# heif-convert turns each back into a picture close to the source. The lossless one decodes exactly as
# what Debian's heif-enc makes of the same picture with the same options (heif-enc's lossless mode moves
# some samples by 1 through its colour conversion).
# Usage: heif-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin heif-interop "$1" "$2" heif-info heif-convert heif-enc pngtopnm pnmtopng
QUORVEL_HEIF_INTEROP_OUT="$(interop_windows_out)" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=HeifEncoderBuiltTool.WritesHeifFiles 2>&1 | grep -v '^x265 \[' || true
cd "$out"
[ -f source.ppm ] || { echo "FAIL the test program wrote no files"; exit 1; }
# name, largest sample difference, largest mean difference
for limits in "lossless 1 0.5" "lossy 40 3"; do
  set -- $limits
  check "heif-info $1" bash -c "heif-info $1.heic | grep -q '96x64'"
  check "heif-convert $1" heif-convert -q 100 "$1.heic" "$1.png"
  check "$1 matches the source" bash -c "pngtopnm $1.png > $1.ppm && python3 '$here/compare-ppm.py' source.ppm $1.ppm $2 $3"
done
pnmtopng source.ppm > source.png
heif-enc -L -p chroma=444 --matrix_coefficients=0 -o debian.heic source.png > /dev/null 2>&1
heif-convert -q 100 debian.heic debian.png > /dev/null
check "lossless = Debian's heif-enc" bash -c "pngtopnm debian.png > debian.ppm && cmp debian.ppm lossless.ppm"
exit $failed
