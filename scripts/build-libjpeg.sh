#!/usr/bin/env bash
# The "libjpeg" component: libjpeg-turbo from Debian's source package as a 64-bit Windows DLL (SIMD
# code assembled with nasm), once per version, into a cache folder outside the clone.
# Prints the cache folder (bin/libjpeg-62.dll, include/) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/libjpeg-62.dll" ] && [ -f "$1/include/jpeglib.h" ]; }
cross_begin libjpeg libjpeg-turbo
src=$(cross_fetch_source)
mkdir -p "$cross_work/build"
cd "$cross_work/build"
echo "build-libjpeg: building libjpeg-turbo $version (log: $log)" >&2
# Only the libjpeg DLL (the 6b interface with the memory source and destination); libgcc is linked in.
cross_run cmake "$src" -G "Unix Makefiles" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out.tmp" \
  -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
  -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
cross_run make -j"$(nproc)" jpeg
mkdir -p "$out.tmp/bin" "$out.tmp/include"
cp libjpeg-62.dll "$out.tmp/bin/"
cp "$src"/jpeglib.h "$src"/jmorecfg.h "$src"/jerror.h jconfig.h "$out.tmp/include/"
cross_check_imports "$out.tmp/bin/libjpeg-62.dll"
cross_finish
