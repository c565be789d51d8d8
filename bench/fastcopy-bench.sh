#!/usr/bin/env bash
# FastCopy beside glibc's memcpy on the same sizes, both timing cold from FastCopy's own streaming threshold:
# the threshold comes from the bench, the peer is compiled natively and run with it, then the bench prints
# both. Usage: bench/fastcopy-bench.sh (from the source tree, after building fastcopy_bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench="$root/build/x64/bench/fastcopy_bench.exe"
threshold=$("$root/scripts/wine-exec.sh" "$bench" --threshold | tr -d '\r' | tail -1)
gcc -O2 "$root/bench/fastcopy_peer.c" -o "$work/fastcopy_peer"
echo "fastcopy-bench: both time blocks of $threshold KB and more cold" >&2
peer=$("$work/fastcopy_peer" "$threshold")
"$root/scripts/wine-exec.sh" "$bench" "$peer"
