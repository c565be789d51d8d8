#!/usr/bin/env bash
# The program's camera RAW decoding, run with the built converter, gives what Debian's dcraw -c -w gives
# on the same script-made DNG (CameraRawBuiltConverter.DecodesADngForComparison writes it as P6).
# Usage: raw-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin raw-interop "$1" "$2" dcraw python3
python3 "$here/make-dng.py" "$out/mosaic.dng" 160 120
dcraw -c -w "$out/mosaic.dng" > "$out/ref.ppm"
QUORVEL_RAW_INTEROP_DNG="$(interop_windows_out)\\mosaic.dng" QUORVEL_RAW_INTEROP_OUT="$(interop_windows_out)\\ours.ppm" \
  "$emulator" "$program" --gtest_color=no --gtest_filter=CameraRawBuiltConverter.DecodesADngForComparison
python3 "$here/../../heif/tests/compare-ppm.py" "$out/ref.ppm" "$out/ours.ppm" 0 0
