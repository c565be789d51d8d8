#!/usr/bin/env bash
# Copies an icon set's .svg files into one folder (Adwaita's by default), times librsvg reading and
# rendering them natively (bench/svg_icons_peer.c), then runs svg_icons_bench.exe with that figure.
# Usage: bench/svg-icons-bench.sh [folder]   (after scripts/build.sh x64 svg_icons_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_folder=${1:-/usr/share/icons/Adwaita}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/icons"
n=0
while IFS= read -r -d '' file; do
  n=$((n + 1))
  cp "$file" "$work/icons/$n.svg"
done < <(find "$source_folder" -name '*.svg' -type f -print0 | sort -z)
gcc -O2 "$root/bench/svg_icons_peer.c" -o "$work/svg_icons_peer" -ldl
peer=$("$work/svg_icons_peer" "$work/icons")
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/svg_icons_bench.exe" "Z:${work//\//\\}\\icons" "$peer"
