#!/usr/bin/env bash
# The program's camera RAW decoding, run with the built converter, gives what Debian's dcraw -c -w gives
# on the same script-made DNG (CameraRawBuiltConverter.DecodesADngForComparison writes it as P6).
# Usage: raw-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
emulator=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v dcraw >/dev/null || { echo "raw-interop: dcraw is missing (scripts/install-deps.sh installs it)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$here/make-dng.py" "$out/mosaic.dng" 160 120
dcraw -c -w "$out/mosaic.dng" > "$out/ref.ppm"
QUORVEL_RAW_INTEROP_DNG="Z:${out//\//\\}\\mosaic.dng" QUORVEL_RAW_INTEROP_OUT="Z:${out//\//\\}\\ours.ppm" \
  "$emulator" "$program" --gtest_color=no --gtest_filter=CameraRawBuiltConverter.DecodesADngForComparison
python3 "$here/../../heif/tests/compare-ppm.py" "$out/ref.ppm" "$out/ours.ppm" 0 0
