#!/usr/bin/env bash
# Writes a 20000 x 20000 RGBA PNG of one colour (Python's zlib), times Pillow's refusal of it natively
# (Debian's Pillow: Image.open raises its decompression-bomb error on the header; best of five), then runs
# huge_picture_open_bench.exe on the same file with that figure. Extra arguments go to the benchmark
# (--decode also times the full decode the check spares: about 1.6 GB and more; mind the machine).
# Usage: bench/huge-picture-bench.sh [--decode]   (after scripts/build.sh x64 huge_picture_open_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import struct, zlib
w = h = 20000
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
row = b'\0' + b'\x30\x60\x90\xff' * w
packer = zlib.compressobj(6)
parts = [packer.compress(row) for _ in range(h)]
parts.append(packer.flush())
with open('huge.png', 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
    f.write(chunk(b'IDAT', b''.join(parts)) + chunk(b'IEND', b''))
PY
peer_ms=$(/usr/bin/python3 - <<'PY'
import time
from PIL import Image
best = None
for _ in range(5):
    start = time.perf_counter()
    try:
        Image.open('huge.png')
    except Image.DecompressionBombError:
        pass
    ms = (time.perf_counter() - start) * 1000
    best = ms if best is None or ms < best else best
print('%.3f' % best)
PY
)
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/huge_picture_open_bench.exe" huge.png "--peer-ms=$peer_ms" "$@"
