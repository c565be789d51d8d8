#!/usr/bin/env bash
# Configures and builds one target: scripts/build.sh [x64|x86] [ninja targets...]
# The build folder is build/<arch> (override with QUORVEL_BUILD for x64).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x64}
shift || true
case "$arch" in
  x64) triple=x86_64-w64-mingw32; dir=${QUORVEL_BUILD:-$root/build/x64}; tests=ON; extra=() ;;
  # The 32-bit build is a compile check (this kernel cannot run it): unity batches keep it quick.
  x86) triple=i686-w64-mingw32;  dir=$root/build/x86; tests=OFF; extra=(-DCMAKE_UNITY_BUILD=ON) ;;
  *) echo "usage: build.sh [x64|x86] [targets...]" >&2; exit 2 ;;
esac
# QUORVEL_DEBUG_INFO=0 (CI, and always the 32-bit compile check) leaves out debug information: the
# same -O2 code, compiled and linked sooner.
if [ "${QUORVEL_DEBUG_INFO:-1}" = 0 ] || [ "$arch" = x86 ]; then
  extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
launcher=()
if command -v ccache >/dev/null; then
  # The cache lives outside the clone so that fresh clones on this machine rebuild fast.
  export CCACHE_DIR=${CCACHE_DIR:-/var/cache/quorvel-ccache}
  mkdir -p "$CCACHE_DIR" 2>/dev/null || export CCACHE_DIR=$HOME/.cache/quorvel-ccache
  # Paths are made relative to the clone and the build folder is not hashed, so that every clone and
  # work tree of the project on this machine shares one cache.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# FFmpeg's headers and the video component's 64-bit DLLs (built once per version into a cache);
# the 32-bit build uses the same headers and loads no DLL.
ffmpeg=$("$root/scripts/build-ffmpeg.sh" | tail -1)
# The external programs of the HEIF and camera RAW codecs (64-bit Windows programs in bin/, built once
# per version); the tests register these folders as the "libheif" and "dcraw" components.
libheif=$("$root/scripts/build-libheif.sh" | tail -1)
dcraw=$("$root/scripts/build-dcraw.sh" | tail -1)
components=(-DQUORVEL_FFMPEG_DIR="$ffmpeg" -DQUORVEL_LIBHEIF_DIR="$libheif" -DQUORVEL_DCRAW_DIR="$dcraw")
if [ ! -f "$dir/build.ninja" ]; then
  echo "build: configuring the $arch build in $dir" >&2
  cmake -S "$root" -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw.cmake" \
    -DQUORVEL_TARGET_TRIPLE=$triple -DQUORVEL_BUILD_TESTS=$tests "${launcher[@]}" "${extra[@]}" \
    "${components[@]}"
elif [ "$arch" = x86 ] && ! grep -qxF "CMAKE_UNITY_BUILD:BOOL=ON" "$dir/CMakeCache.txt"; then
  # A 32-bit build folder configured before unity batches.
  cmake "$dir" -DCMAKE_UNITY_BUILD=ON "${components[@]}"
elif ! grep -qxF "QUORVEL_FFMPEG_DIR:PATH=$ffmpeg" "$dir/CMakeCache.txt" ||
     ! grep -qxF "QUORVEL_LIBHEIF_DIR:PATH=$libheif" "$dir/CMakeCache.txt" ||
     ! grep -qxF "QUORVEL_DCRAW_DIR:PATH=$dcraw" "$dir/CMakeCache.txt"; then
  # A build folder configured before, or with other versions of the components.
  cmake "$dir" "${components[@]}"
fi
echo "build: building ${*:-everything} for $arch in $dir" >&2
cmake --build "$dir" -- "$@"
