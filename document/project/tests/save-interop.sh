#!/usr/bin/env bash
# ImageMagick reads what the save dispatcher writes: the test program saves a 40 x 30 project of two
# layers as PNG, JPEG, BMP, ICO and layered PSD (SaveDispatchTest.WritesFilesForTheInteropCheck), and
# identify must read each at that size; the PSD must list its merged image and its three layers
# (the background colour's layer and the project's two).
# Usage: save-interop.sh <emulator> <document_tests.exe>
set -euo pipefail
emulator=$1
program=$2
command -v identify >/dev/null || { echo "save-interop: identify is missing (scripts/install-deps.sh installs imagemagick)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUORVEL_SAVE_INTEROP_OUT="Z:${out//\//\\}" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=SaveDispatchTest.WritesFilesForTheInteropCheck
status=0
check() {
  local file=$1 expected=$2 got
  got=$(identify -format '%m %wx%h\n' "$out/$file" 2>&1 | sort -u | tr '\n' ' ' | sed 's/ $//') || true
  if [ "$got" = "$expected" ]; then
    echo "ok   identify $file: $got"
  else
    echo "FAIL identify $file: '$got', expected '$expected'"
    status=1
  fi
}
check saved.png "PNG 40x30"
check saved.jpg "JPEG 40x30"
check saved.bmp "BMP3 40x30"
# The icon writer makes the standard icon sizes from the picture.
check saved.ico "ICO 16x16 ICO 32x32 ICO 48x48"
check saved.psd "PSD 40x30"
frames=$(identify "$out/saved.psd" | wc -l)
if [ "$frames" = "4" ]; then
  echo "ok   identify saved.psd: merged image and 3 layers"
else
  echo "FAIL identify saved.psd: $frames images, expected 4 (merged image and 3 layers)"
  identify "$out/saved.psd" || true
  status=1
fi
exit $status
