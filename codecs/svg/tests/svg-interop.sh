#!/usr/bin/env bash
# Other tools read what the SVG image encoder writes: xmllint finds well-formed XML, and rsvg-convert
# renders the pixels and alpha of the pictures (SvgInterop.WritesFilesForPeers writes them).
# Usage: svg-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin svg-interop "$1" "$2" xmllint rsvg-convert pngtopnm pnmtoplainpnm
interop_write QUORVEL_SVG_INTEROP_OUT SvgInterop.WritesFilesForPeers
cd "$out"
check "xmllint opaque.svg" xmllint --noout opaque.svg
check "xmllint translucent.svg" xmllint --noout translucent.svg
check "eleven lines" test "$(grep -c $'\r$' opaque.svg)" -eq 11
rsvg-convert opaque.svg -o opaque.png
rsvg-convert translucent.svg -o translucent.png
check "rsvg-convert pixels" cmp <(pngtopnm opaque.png | pnmtoplainpnm) <(pnmtoplainpnm opaque.ppm)
check "rsvg-convert alpha" cmp <(pngtopnm -alpha translucent.png | pnmtoplainpnm) \
  <(pnmtoplainpnm translucent-alpha.pgm)
exit $failed
