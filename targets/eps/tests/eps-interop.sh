#!/usr/bin/env bash
# Ghostscript reads what the EPS export target writes (EpsExportInterop.WritesFilesForTheInteropCheck):
# it renders the project without an "Error" line, and its picture is at most 2 of 255 per channel on
# average from the raster target's PNG of the same project.
# Usage: eps-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin eps-interop "$1" "$2" gs python3
interop_write QUORVEL_EPS_EXPORT_INTEROP_OUT EpsExportInterop.WritesFilesForTheInteropCheck
cd "$out"

check "the EPS file was written" test -s project.eps
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -sOutputFile=project-gs.png project.eps -c showpage \
  >gs.log 2>&1 || true
cat gs.log
check "Ghostscript rendered without an error" bash -c '! grep -q Error gs.log && test -s project-gs.png'

# The mean difference of the two renderings, per channel, out of 255 (Debian's python3 has python3-cairo).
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
if [ -s project-gs.png ]; then
  difference=$(mean_difference project.png project-gs.png)
  echo "mean difference per channel: $difference of 255"
  check "Ghostscript draws as the raster target" python3 -c "import sys; sys.exit(0 if $difference <= 2 else 1)"
fi
exit $failed
