#!/usr/bin/env bash
# The "zlib1v3" component: Debian's zlib DLL for 64-bit Windows (binary package libz-mingw-w64), taken
# as it is, once per version, into a cache folder outside the clone. Nothing is compiled.
# Prints the cache folder (bin/zlib1.dll) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/zlib1.dll" ]; }
cross_begin_binary zlib libz-mingw-w64
mkdir -p "$out.tmp/bin"
cp /usr/x86_64-w64-mingw32/lib/zlib1.dll "$out.tmp/bin/"
cross_check_imports "$out.tmp/bin/zlib1.dll"
cross_finish
