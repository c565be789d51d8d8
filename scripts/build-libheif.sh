#!/usr/bin/env bash
# Cross-builds libheif's command-line tools heif-enc.exe and heif-convert.exe (the "libheif"
# component) as 64-bit Windows programs from Debian's source packages, once per version: libheif
# over libde265 (HEVC decoding), x265 (HEVC encoding) and libpng with zlib, all linked statically.
# Prints the cache folder (bin/ with the two programs) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/bin/heif-enc.exe" ] && [ -f "$1/bin/heif-convert.exe" ]
}
cross_begin libheif libheif
# zlib for Windows comes as Debian's mingw-w64 build; cmake and nasm build the rest.
cross_install_packages libz-mingw-w64-dev cmake ninja-build nasm pkg-config
prefix=$cross_work/prefix
mkdir -p "$prefix"
toolchain=$(cross_cmake_toolchain "$prefix")
# Only the libraries built here are seen by pkg-config, never the build machine's.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# Release at -O2 rather than CMake's -O3: the same programs, compiled sooner.
cmake_configure() {
  local src=$1 build=$2
  shift 2
  cross_run cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}
cmake_build() {
  cmake_configure "$@"
  cross_run cmake --build "$2" -j "$(nproc)"
  cross_run cmake --install "$2"
}
zlib=/usr/x86_64-w64-mingw32/lib/libz.a

echo "$cross_name: building libpng, libde265, x265 and libheif $version (log: $log)" >&2
png=$(cross_fetch_source libpng1.6)
cmake_build "$png" "$cross_work/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

de265=$(cross_fetch_source libde265)
cmake_build "$de265" "$cross_work/de265" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF

# x265's 8-bit encoder in C: its assembly took over half of the whole dependency build on two cores
# (nasm spends minutes on each of its large macro files), for an encoder that only writes still pictures.
x265=$(cross_fetch_source x265)
cmake_build "$x265/source" "$cross_work/x265" -DENABLE_SHARED=OFF -DENABLE_CLI=OFF -DENABLE_ASSEMBLY=OFF \
  -DENABLE_PIC=OFF -DENABLE_TESTS=OFF -DENABLE_LIBNUMA=OFF -DENABLE_HDR10_PLUS=OFF

# Only the two programs the component ships are built (not heif-info, heif-test or the thumbnailer).
heif=$(cross_fetch_source)
cmake_configure "$heif" "$cross_work/heif" -DWITH_EXAMPLES=ON -DWITH_LIBDE265=ON -DWITH_X265=ON \
  -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_DAV1D=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF \
  -DWITH_JPEG_DECODER=OFF -DWITH_JPEG_ENCODER=OFF -DWITH_FUZZERS=OFF -DWITH_GDK_PIXBUF=OFF \
  -DENABLE_PLUGIN_LOADING=OFF -DCMAKE_CXX_FLAGS=-Wno-error \
  -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
  -DCMAKE_EXE_LINKER_FLAGS="-static -static-libgcc -static-libstdc++"

cross_run cmake --build "$cross_work/heif" -j "$(nproc)" --target heif-enc heif-convert

mkdir -p "$out.tmp/bin"
for tool in heif-enc heif-convert; do
  cp "$cross_work/heif/examples/$tool.exe" "$out.tmp/bin/"
  # Each program runs alone: only Windows' own DLLs.
  cross_check_imports "$out.tmp/bin/$tool.exe"
done
cross_finish
