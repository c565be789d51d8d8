#!/usr/bin/env bash
# Times the tracing benchmark's peer natively: potrace -s (Debian's) on a 3000 x 2000 plasma picture
# thresholded to a bitmap, less the time potrace takes to read it and write nothing; then runs
# trace_bench.exe on the same pictures with that figure, so that it prints both and the ratios.
# Usage: bench/trace-bench.sh   (after scripts/build.sh x64 trace_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 3000x2000 -seed 1 plasma: -strip colour.png
convert colour.png -colorspace gray -threshold 50% -strip blackwhite.png
convert blackwhite.png blackwhite.pbm
best_ms() {
  local best="" start end ms
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
potrace_ms=$(best_ms potrace -s -o out.svg blackwhite.pbm)
echo "potrace -s (native): ${potrace_ms} ms"
mkdir -p model
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/trace_bench.exe" colour.png blackwhite.png \
  "--potrace-ms=$potrace_ms" "--model-folder=Z:${work//\//\\}\\model"
