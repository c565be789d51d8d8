#!/usr/bin/env bash
# ImageMagick reads what the raster target writes: the test program renders a 320 x 200 project into
# "project.png" (RasterTargetFile.ProjectRendersToAPngOfItsSize), and identify must read it at that size.
# Usage: identify-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin identify-interop "$1" "$2" identify
interop_write QUORVEL_RASTER_INTEROP_OUT RasterTargetFile.ProjectRendersToAPngOfItsSize
size=$(identify -format '%m %wx%h' "$out/project.png")
if [ "$size" = "PNG 320x200" ]; then
  echo "ok   identify project.png: $size"
else
  echo "FAIL identify project.png: '$size', expected 'PNG 320x200'"
  exit 1
fi
