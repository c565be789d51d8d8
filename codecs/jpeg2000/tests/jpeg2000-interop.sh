#!/usr/bin/env bash
# OpenJPEG's own tools read what the JPEG 2000 encoder writes: the test program writes lossless RGB
# and RGBA files and the planes they must hold (Jpeg2000Interop.WritesFilesForOpenJpeg), opj_decompress
# turns each back into planes that must match byte for byte, and opj_dump shows the quality-0 file
# coded irreversibly.
# Usage: jpeg2000-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin jpeg2000-interop "$1" "$2" opj_decompress opj_dump
interop_write QUORVEL_JP2_INTEROP_OUT Jpeg2000Interop.WritesFilesForOpenJpeg
cd "$out"
for name in rgb rgba; do
  opj_decompress -i "$name.jp2" -o "$name.raw" >/dev/null 2>&1 || true
  check "opj_decompress $name.jp2 exact" cmp "$name.raw" "$name.planes"
done
check "lowest.jp2 irreversible (9-7 wavelet)" grep -q "qmfbid=0" <(opj_dump -i lowest.jp2 2>/dev/null)
# Rate 0.01 of the raw size (97 x 61 x 3 bytes), with room for the boxes and headers.
check "lowest.jp2 at about 1/100" test "$(stat -c %s lowest.jp2)" -le $((97 * 61 * 3 / 100 + 400))
exit $failed
