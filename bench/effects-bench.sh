#!/usr/bin/env bash
# Times the effects benchmark's peer natively: ImageMagick's shadow, shade and blur on the PNG of the
# shape that effects_bench.exe draws (less the time convert takes to read the PNG), then runs the
# benchmark with those figures so that it prints both and the ratios.
# Usage: bench/effects-bench.sh   (after scripts/build.sh x64 effects_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/effects_bench.exe" --write-shape >/dev/null
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
# Best of three, in milliseconds, of a convert command line.
best_ms() { ms convert -limit thread 4 "$@"; }
read_ms=$(best_ms effects_bench_shape.png null:)
shadow_ms=$(best_ms effects_bench_shape.png -background black -shadow 75x113+0+0 null:)
bevel_ms=$(best_ms effects_bench_shape.png -alpha extract -blur 0x10 -shade 45x45 null:)
glow_ms=$(best_ms effects_bench_shape.png -alpha extract -blur 0x10 null:)
minus_read() { local v=$(($1 - read_ms)); [ "$v" -lt 1 ] && v=1; echo "$v"; }
echo "ImageMagick (native, reading the PNG ${read_ms} ms taken off): shadow $(minus_read "$shadow_ms") ms," \
  "shade $(minus_read "$bevel_ms") ms, blur $(minus_read "$glow_ms") ms"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/effects_bench.exe" "--magick-shadow-ms=$(minus_read "$shadow_ms")" \
  "--magick-bevel-ms=$(minus_read "$bevel_ms")" "--magick-glow-ms=$(minus_read "$glow_ms")"
