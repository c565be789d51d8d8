#!/usr/bin/env bash
# OpenJPEG's own tools read what the JPEG 2000 encoder writes: the test program writes lossless RGB
# and RGBA files and the planes they must hold (Jpeg2000Interop.WritesFilesForOpenJpeg), opj_decompress
# turns each back into planes that must match byte for byte, and opj_dump shows the quality-0 file
# coded irreversibly.
# Usage: jpeg2000-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
emulator=$1
program=$2
for tool in opj_decompress opj_dump; do
  command -v "$tool" >/dev/null || { echo "jpeg2000-interop: $tool is missing (scripts/install-deps.sh installs libopenjp2-tools)"; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUORVEL_JP2_INTEROP_OUT="Z:${out//\//\\}" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=Jpeg2000Interop.WritesFilesForOpenJpeg
cd "$out"
failed=0
check() { # name, command...
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failed=1; fi
}
for name in rgb rgba; do
  opj_decompress -i "$name.jp2" -o "$name.raw" >/dev/null 2>&1 || true
  check "opj_decompress $name.jp2 exact" cmp "$name.raw" "$name.planes"
done
check "lowest.jp2 irreversible (9-7 wavelet)" grep -q "qmfbid=0" <(opj_dump -i lowest.jp2 2>/dev/null)
# Rate 0.01 of the raw size (97 x 61 x 3 bytes), with room for the boxes and headers.
check "lowest.jp2 at about 1/100" test "$(stat -c %s lowest.jp2)" -le $((97 * 61 * 3 / 100 + 400))
exit $failed
