#!/usr/bin/env bash
# Cross-builds OpenJPEG from Debian's source package "openjpeg2" as a 64-bit Windows DLL, once per
# version, into a cache folder outside the clone. The "jasper" component's DLL (codecs/jpeg2000/shim/)
# is built by CMake against it and ships beside it.
# Prints the cache folder (include/openjpeg.h, lib/libopenjp2.dll.a, bin/libopenjp2.dll) on its last
# line; the build's output goes to stderr.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/bin/libopenjp2.dll" ] && [ -f "$1/lib/libopenjp2.dll.a" ] &&
    [ -f "$1/include/openjpeg.h" ]
}
cross_begin openjpeg openjpeg2
src=$(cross_fetch_source)
echo "build-openjpeg: building OpenJPEG $version (log: $log)" >&2
# The library only (no codec programs, which would need libpng and libtiff for Windows). Threads are
# Windows' own (no pthread package looked for), so the DLL imports nothing but Windows' DLLs.
cross_run cmake -S "$src" -B "$cross_work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
  -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON \
  -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF \
  -DBUILD_PKGCONFIG_FILES=OFF -DBUILD_DOC=OFF \
  -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -static" -DCMAKE_INSTALL_PREFIX="$out.tmp"
cross_run cmake --build "$cross_work/build" -j"$(nproc)"
cross_run cmake --install "$cross_work/build"
# The header's folder carries the version (include/openjpeg-2.5/); the build finds it at include/.
inc=$(find "$out.tmp/include" -name openjpeg.h -printf '%h\n' | head -1)
[ -n "$inc" ] || { echo "build-openjpeg: openjpeg.h was not installed" >&2; exit 1; }
[ "$inc" = "$out.tmp/include" ] || cp "$inc"/*.h "$out.tmp/include/"
[ -f "$out.tmp/bin/libopenjp2.dll" ] || { echo "build-openjpeg: libopenjp2.dll was not built" >&2; exit 1; }
cross_check_imports "$out.tmp/bin/libopenjp2.dll"
cross_finish
