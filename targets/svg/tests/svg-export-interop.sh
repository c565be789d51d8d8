#!/usr/bin/env bash
# Other tools read what the SVG export target writes (SvgExportInterop.WritesFilesForTheInteropCheck):
# xmllint finds well-formed XML without fetching anything, every "url(#...)" and "#..." reference names
# an id of the same file, the PNG files beside the file are there, and rsvg-convert draws the project
# without effects and text as the raster target draws it: at most 3 of 255 apart per channel on average.
# Usage: svg-export-interop.sh <emulator> <targets_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin svg-export-interop "$1" "$2" xmllint rsvg-convert python3
interop_write QUORVEL_SVG_EXPORT_INTEROP_OUT SvgExportInterop.WritesFilesForTheInteropCheck
cd "$out"

references_resolve() {
  python3 - "$1" <<'PY'
import re, sys, os
import xml.etree.ElementTree as ET
path = sys.argv[1]
root = ET.parse(path).getroot()
ids = {e.get('id') for e in root.iter() if e.get('id') is not None}
missing = []
for e in root.iter():
    for name, value in e.attrib.items():
        for ref in re.findall(r'url\(#([^)]+)\)', value):
            if ref not in ids:
                missing.append((name, ref))
        if name.endswith('href') and value.startswith('#') and value[1:] not in ids:
            missing.append((name, value))
        if name.endswith('href') and value.endswith('.png') and not value.startswith('data:'):
            if not os.path.exists(os.path.join(os.path.dirname(path), value)):
                missing.append((name, value))
if missing:
    print('unresolved:', sorted(set(missing))[:20])
    sys.exit(1)
PY
}

for file in full-embedded.svg beside/full-beside.svg plain.svg; do
  check "xmllint $file" xmllint --noout --nonet "$file"
  check "references of $file" references_resolve "$file"
done
check "pictures beside the file" test -f beside/0.png
check "embedded file has no pictures beside it" test ! -e 0.png

# The mean difference of the two renderings, per channel, out of 255.
rsvg-convert -b white plain.svg -o plain-rsvg.png
# Debian's own python3 has python3-cairo's module.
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
difference=$(mean_difference plain.png plain-rsvg.png)
echo "mean difference per channel: $difference of 255"
check "rsvg-convert draws as the raster target" python3 -c "import sys; sys.exit(0 if $difference <= 3 else 1)"
exit $failed
