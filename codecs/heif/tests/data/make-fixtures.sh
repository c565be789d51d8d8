#!/usr/bin/env bash
# Remakes the HEIF fixtures with Debian's libheif-examples (heif-enc 1.15 with x265) from the
# committed pictures: odd.heic (61 x 45, a 1 x 1 grid over a 64 x 64 coded tile), rot90.heic (the
# same with an "irot" of a quarter turn anticlockwise added) and two.heic (two images).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pnmtopng odd.ppm > "$tmp/odd.png"
pnmtopng second.ppm > "$tmp/second.png"
heif-enc -q 90 "$tmp/odd.png" -o odd.heic
python3 add-irot.py odd.heic rot90.heic 1
heif-enc -q 90 "$tmp/odd.png" "$tmp/second.png" -o two.heic
