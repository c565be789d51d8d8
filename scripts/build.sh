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
# The outside libraries and programs, each cross-built once per version into a cache by its
# scripts/build-<name>.sh: FFmpeg's headers and the video component's DLLs (the 32-bit build uses the
# same headers and loads no DLL), the codec libraries and archive tools, OpenJPEG (a DLL) and libpgf (a
# static library) that CMake builds the "jasper" and "libpgf3" component DLLs on, and the HEIF and camera
# RAW programs. The tests, benchmarks and the mutation run register their folders as components.
# The builds run side by side (each holds its own lock); packages and source lists are set up first.
deps=(ffmpeg:FFMPEG zlib:ZLIB libjpeg:LIBJPEG lcms:LCMS infozip:INFOZIP 7zip:SEVENZIP openjpeg:OPENJPEG
      libpgf:LIBPGF libheif:LIBHEIF dcraw:DCRAW)
"$root/scripts/install-deps.sh" >&2
(. "$root/scripts/cross-build-lib.sh" && cross_add_source_lists)
dep_out=$(mktemp -d)
trap 'rm -rf "$dep_out"' EXIT
pids=()
for c in "${deps[@]}"; do
  "$root/scripts/build-${c%%:*}.sh" >"$dep_out/${c%%:*}" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed = 0 ] || { echo "build: a dependency did not build (see above)" >&2; exit 1; }
components=()
for c in "${deps[@]}"; do
  folder=$(tail -1 "$dep_out/${c%%:*}")
  [ -d "$folder" ] || { echo "build: build-${c%%:*}.sh named no folder" >&2; exit 1; }
  components+=(-DQUORVEL_${c#*:}_DIR="$folder")
done
stale=0
for d in "${components[@]}"; do
  name=${d#-D}
  [ -f "$dir/CMakeCache.txt" ] && grep -qxF "${name%%=*}:PATH=${name#*=}" "$dir/CMakeCache.txt" || stale=1
done
if [ ! -f "$dir/build.ninja" ]; then
  echo "build: configuring the $arch build in $dir" >&2
  cmake -S "$root" -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw.cmake" \
    -DQUORVEL_TARGET_TRIPLE=$triple -DQUORVEL_BUILD_TESTS=$tests "${launcher[@]}" "${extra[@]}" \
    "${components[@]}"
elif [ "$arch" = x86 ] && ! grep -qxF "CMAKE_UNITY_BUILD:BOOL=ON" "$dir/CMakeCache.txt"; then
  # A 32-bit build folder configured before unity batches.
  cmake "$dir" -DCMAKE_UNITY_BUILD=ON "${components[@]}"
elif [ $stale = 1 ]; then
  # A build folder configured before, or with other versions of the components.
  cmake "$dir" "${components[@]}"
fi
echo "build: building ${*:-everything} for $arch in $dir" >&2
cmake --build "$dir" -- "$@"
