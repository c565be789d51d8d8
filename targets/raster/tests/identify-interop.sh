#!/usr/bin/env bash
# ImageMagick reads what the raster target writes: the test program renders a 320 x 200 project into
# "project.png" (RasterTargetFile.ProjectRendersToAPngOfItsSize), and identify must read it at that size.
# Usage: identify-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
emulator=$1
program=$2
command -v identify >/dev/null || { echo "identify-interop: identify is missing (scripts/install-deps.sh installs imagemagick)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUORVEL_RASTER_INTEROP_OUT="Z:${out//\//\\}" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=RasterTargetFile.ProjectRendersToAPngOfItsSize
size=$(identify -format '%m %wx%h' "$out/project.png")
if [ "$size" = "PNG 320x200" ]; then
  echo "ok   identify project.png: $size"
else
  echo "FAIL identify project.png: '$size', expected 'PNG 320x200'"
  exit 1
fi
