#!/usr/bin/env bash
# rsvg-convert, run natively, draws the SVG files that SvgImportInterop.WritesFilesForTheInteropCheck
# imported; the projects the import made of them, drawn through the raster target, must look the same:
# at most 3 of 255 apart per channel on average (overlapping figures of a nonzero fill, a rotated
# rectangle, ellipses moved by their transforms).
# Usage: svg-import-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin svg-import-interop "$1" "$2" rsvg-convert python3
interop_write QUORVEL_SVG_IMPORT_INTEROP_OUT SvgImportInterop.WritesFilesForTheInteropCheck
cd "$out"

# The mean difference of the two renderings, per channel, out of 255.
mean_difference() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, cairo
a = cairo.ImageSurface.create_from_png(sys.argv[1])
b = cairo.ImageSurface.create_from_png(sys.argv[2])
assert (a.get_width(), a.get_height()) == (b.get_width(), b.get_height()), 'sizes differ'
da, db = bytes(a.get_data()), bytes(b.get_data())
w, h, sa, sb = a.get_width(), a.get_height(), a.get_stride(), b.get_stride()
total = 0
for y in range(h):
    ra, rb = da[y * sa:y * sa + 4 * w], db[y * sb:y * sb + 4 * w]
    total += sum(abs(x - z) for i, (x, z) in enumerate(zip(ra, rb)) if i % 4 != 3)
print('%.3f' % (total / (w * h * 3)))
PY
}

for name in overlapping rotated-rect translated-ellipse; do
  check "$name.png written" test -f "$name.png"
  rsvg-convert -b white "$name.svg" -o "$name-rsvg.png"
  difference=$(mean_difference "$name.png" "$name-rsvg.png")
  echo "$name: mean difference per channel $difference of 255"
  check "$name: the import draws as rsvg-convert" python3 -c "import sys; sys.exit(0 if $difference <= 3 else 1)"
done
exit $failed
