#!/usr/bin/env bash
# Other tools read what the SVG image encoder writes: xmllint finds well-formed XML, and rsvg-convert
# renders the pixels and alpha of the pictures (SvgInterop.WritesFilesForPeers writes them).
# Usage: svg-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
emulator=$1
program=$2
for tool in xmllint rsvg-convert pngtopnm pnmtoplainpnm; do
  command -v "$tool" >/dev/null || { echo "svg-interop: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUORVEL_SVG_INTEROP_OUT="Z:${out//\//\\}" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=SvgInterop.WritesFilesForPeers
cd "$out"
failed=0
check() { # name, command...
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failed=1; fi
}
check "xmllint opaque.svg" xmllint --noout opaque.svg
check "xmllint translucent.svg" xmllint --noout translucent.svg
check "eleven lines" test "$(grep -c $'\r$' opaque.svg)" -eq 11
rsvg-convert opaque.svg -o opaque.png
rsvg-convert translucent.svg -o translucent.png
check "rsvg-convert pixels" cmp <(pngtopnm opaque.png | pnmtoplainpnm) <(pnmtoplainpnm opaque.ppm)
check "rsvg-convert alpha" cmp <(pngtopnm -alpha translucent.png | pnmtoplainpnm) \
  <(pnmtoplainpnm translucent-alpha.pgm)
exit $failed
