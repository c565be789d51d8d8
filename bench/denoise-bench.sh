#!/usr/bin/env bash
# Times the denoiser's peer natively: numpy's pass of the same network over the same 30 x 30 tiles
# (trace/denoise/tests/denoise_numpy.py) on a 1000 x 1000 grey plasma picture, in milliseconds per
# megapixel; then runs denoise_bench.exe on the same picture and model with that figure.
# Usage: bench/denoise-bench.sh   (after scripts/build.sh x64 denoise_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 1000x1000 -seed 1 plasma: -colorspace gray -depth 8 "$work/picture.pgm"
# The bench writes the seeded model first; numpy then reads that same file.
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/denoise_bench.exe" "Z:${work//\//\\}\\picture.pgm" \
  "Z:${work//\//\\}" --model-only >/dev/null 2>&1 || true
best=""
for _ in 1 2; do
  ms=$(/usr/bin/python3 "$root/trace/denoise/tests/denoise_numpy.py" "$work/mldenoiser_float.nn" "$work/picture.pgm" |
       awk '{ printf "%.0f", $1 * 1000 }')
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "numpy (native, $(nproc) processors): ${best} ms per Mpixel"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/denoise_bench.exe" "Z:${work//\//\\}\\picture.pgm" \
  "Z:${work//\//\\}" "--numpy-ms-per-mp=$best"
