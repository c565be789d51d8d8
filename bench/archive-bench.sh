#!/usr/bin/env bash
# Makes the inputs of archive_bench (100 MB of text-like data as one zlib stream, and 8 files of 6 MB),
# times the native peers on them (python3's zlib.decompress, zip -7, unzip), then runs archive_bench.exe
# with those figures so that it prints both and the ratio.
# Usage: bench/archive-bench.sh   (after scripts/build.sh x64 archive_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, random, sys, zlib
work = sys.argv[1]
rng = random.Random(7)
words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(2000)]
def text(n):
    out = bytearray()
    while len(out) < n:
        out += b" ".join(rng.choice(words) for _ in range(12)) + b"\n"
    return bytes(out[:n])
open(os.path.join(work, "data.zlib"), "wb").write(zlib.compress(text(100 * 1000 * 1000), 6))
os.mkdir(os.path.join(work, "files"))
for i in range(8):
    open(os.path.join(work, "files", "part%d.txt" % i), "wb").write(text(6 * 1000 * 1000))
PY
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
python_ms=$(python3 -c "
import sys, time, zlib
d = open(sys.argv[1], 'rb').read()
best = min((lambda s: (zlib.decompress(d), time.perf_counter() - s)[1])(time.perf_counter()) for _ in range(5))
print(int(best * 1000))" "$work/data.zlib")
zip_ms=$(ms sh -c "cd '$work/files' && rm -f '$work/peer.zip' && zip -7 -q '$work/peer.zip' *")
unzip_ms=$(ms sh -c "rm -rf '$work/peer-out' && unzip -q -o '$work/peer.zip' -d '$work/peer-out'")
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/archive_bench.exe" "Z:${work//\//\\}" "$python_ms" "$zip_ms" "$unzip_ms"
