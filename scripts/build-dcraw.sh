#!/usr/bin/env bash
# Cross-builds dcraw.exe, the camera RAW converter, as a 64-bit Windows program from Debian's source
# package, once per version. Prints the cache folder (bin/dcraw.exe) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/dcraw.exe" ]; }
# dcraw.c alone is the program: the upstream tarball serves when the mirror lacks Debian's changes.
cross_upstream_only=1
cross_begin dcraw dcraw
src=$(cross_fetch_source)
mkdir -p "$out.tmp/bin"
# One C file; without the optional JPEG, colour-management and JPEG 2000 libraries (lossy DNG and
# embedded-profile conversion are left out). Winsock gives it the byte-order functions.
cross_run x86_64-w64-mingw32-gcc-posix -O2 -o "$out.tmp/bin/dcraw.exe" "$(find "$src" -name dcraw.c | head -1)" \
  -DNODEPS -DNO_JPEG -DNO_LCMS -DNO_JASPER -static -lws2_32 -lm
cross_check_imports "$out.tmp/bin/dcraw.exe"
cross_finish
