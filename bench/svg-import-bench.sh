#!/usr/bin/env bash
# Runs svg_import_bench.exe once to write its two documents (10,000 general paths; an exported project of
# 10,000 shapes), times the peer natively on both (rsvg-convert drawing each at 16 x 16, best of three),
# then runs the benchmark again with those figures so that it prints both and the ratios.
# Usage: bench/svg-import-bench.sh   (after scripts/build.sh x64 svg_import_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/svg_import_bench.exe" >/dev/null
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
# Best of three, in milliseconds, of rsvg-convert drawing one file small.
best_ms() { ms rsvg-convert -w 16 -h 16 -o out.png "$1"; }
paths_ms=$(best_ms svg_import_paths.svg)
shapes_ms=$(best_ms svg_import_shapes.svg)
echo "rsvg-convert (native, best of three): paths ${paths_ms} ms, exported shapes ${shapes_ms} ms"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/svg_import_bench.exe" "--paths-peer-ms=$paths_ms" \
  "--shapes-peer-ms=$shapes_ms"
