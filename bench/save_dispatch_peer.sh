#!/usr/bin/env bash
# Times ImageMagick's convert writing the three layer pictures that save_dispatch_bench.exe leaves in
# the current folder (save_bench_layer1..3.bmp) as PNG files: the median of three runs of all three
# conversions, printed as the option to hand back to the benchmark.
set -euo pipefail
command -v convert >/dev/null || { echo "convert is missing (scripts/install-deps.sh installs imagemagick)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
times=()
for run in 1 2 3; do
  start=$(date +%s%N)
  for i in 1 2 3; do
    convert "save_bench_layer$i.bmp" "png:$out/layer$i.png"
  done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
echo "--convert-peer-ms=$median"
