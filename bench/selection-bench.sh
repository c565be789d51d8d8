#!/usr/bin/env bash
# Times the selection benchmark's peer natively: ImageMagick's flood fill at 20% fuzz, erosion and
# dilation by a disk of 5 and its affine and perspective distortions (nearest and bilinear) on a
# 4000 x 3000 plasma photograph, less the time convert takes to read it; then runs selection_bench.exe
# on the same picture with those figures so that it prints both.
# Usage: bench/selection-bench.sh   (after scripts/build.sh x64 selection_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 4000x3000 -seed 3 plasma: -blur 0x2 -depth 8 photo.ppm
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
# Best of three, in milliseconds, of a convert command line.
best_ms() { ms convert "$@"; }
read_ms=$(best_ms photo.ppm null:)
minus_read() { local v=$(($1 - read_ms)); [ "$v" -lt 1 ] && v=1; echo "$v"; }
wand=$(minus_read "$(best_ms photo.ppm -fuzz 20% -fill white -draw "color 2000,1500 floodfill" null:)")
erode=$(minus_read "$(best_ms photo.ppm -morphology Erode Disk:5 null:)")
dilate=$(minus_read "$(best_ms photo.ppm -morphology Dilate Disk:5 null:)")
affine="0,0 400,0  4000,0 4400,0  0,3000 0,3000"
perspective="0,0 300,200  4000,0 3800,0  4000,3000 4000,3000  0,3000 0,2700"
affine_nearest=$(minus_read "$(best_ms photo.ppm -filter point -interpolate nearest-neighbor +distort Affine "$affine" null:)")
affine_bilinear=$(minus_read "$(best_ms photo.ppm -filter point -interpolate bilinear +distort Affine "$affine" null:)")
persp_nearest=$(minus_read "$(best_ms photo.ppm -filter point -interpolate nearest-neighbor +distort Perspective "$perspective" null:)")
persp_bilinear=$(minus_read "$(best_ms photo.ppm -filter point -interpolate bilinear +distort Perspective "$perspective" null:)")
echo "ImageMagick (native, $(nproc) processors, reading the picture ${read_ms} ms taken off)"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/selection_bench.exe" "Z:${work//\//\\}\\photo.ppm" \
  "--magick-wand-ms=$wand" "--magick-erode-ms=$erode" "--magick-dilate-ms=$dilate" \
  "--magick-affine-nearest-ms=$affine_nearest" "--magick-affine-bilinear-ms=$affine_bilinear" \
  "--magick-perspective-nearest-ms=$persp_nearest" "--magick-perspective-bilinear-ms=$persp_bilinear"
