#!/usr/bin/env bash
# Times the sketch benchmark's peer natively: ImageMagick's colour-dodge sketch recipe on a 4000 x 3000
# picture (a plasma fractal, made here by convert), less the time convert takes to read the PNG; then
# runs sketch_bench.exe on the same file with that figure, so that it prints both and the ratio.
# Usage: bench/sketch-bench.sh [--keep]   (after scripts/build.sh x64 sketch_bench; --keep leaves the
# picture and both results in build/x64/bench-sketch/ to look at)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
if [ "${1:-}" = --keep ]; then
  mkdir -p "$root/build/x64/bench-sketch"
  trap 'cp "$work"/*.png "$root/build/x64/bench-sketch/" 2>/dev/null; rm -rf "$work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"
convert -size 4000x3000 -seed 7 plasma:fractal -blur 0x3 -fill none -stroke black -strokewidth 12 \
  -draw "circle 2000,1500 2000,600" -draw "rectangle 400,400 1400,1200" picture.png
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
# Best of three, in milliseconds, of a convert command line.
best_ms() { ms convert -limit thread 4 "$@"; }
read_ms=$(best_ms picture.png null:)
sketch_ms=$(best_ms picture.png -colorspace gray \( +clone -negate -blur 0x15 \) -compose color-dodge -composite null:)
peer_ms=$((sketch_ms - read_ms))
[ "$peer_ms" -lt 1 ] && peer_ms=1
echo "ImageMagick (native, reading the PNG ${read_ms} ms taken off): colour-dodge sketch ${peer_ms} ms"
[ "${1:-}" = --keep ] && convert picture.png -colorspace gray \( +clone -negate -blur 0x15 \) \
  -compose color-dodge -composite magick_out.png
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/sketch_bench.exe" picture.png \
  "--magick-sketch-ms=$peer_ms" $([ "${1:-}" = --keep ] && echo --write)
