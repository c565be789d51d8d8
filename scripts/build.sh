#!/usr/bin/env bash
# Configures and builds one target: scripts/build.sh [x64|x86] [ninja targets...]
# The build folder is build/<arch> (override with QUORVEL_BUILD for x64).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x64}
shift || true
case "$arch" in
  x64) triple=x86_64-w64-mingw32; dir=${QUORVEL_BUILD:-$root/build/x64}; tests=ON ;;
  # The 32-bit build is a compile check (this kernel cannot run it) of the libraries and the program; the
  # test and benchmark programs run only in the 64-bit build.
  x86) triple=i686-w64-mingw32;  dir=$root/build/x86; tests=OFF ;;
  *) echo "usage: build.sh [x64|x86] [targets...]" >&2; exit 2 ;;
esac
# Unity batches (several units compiled as one) make a cold build several times quicker; QUORVEL_UNITY=0
# compiles unit by unit, which rebuilds less after a change to one file.
unity=ON
[ "${QUORVEL_UNITY:-1}" = 0 ] && unity=OFF
extra=(-DCMAKE_UNITY_BUILD:BOOL=$unity)
# QUORVEL_DEBUG_INFO=0 (CI) leaves out debug information: the same -O2 code, compiled and linked sooner.
# The 32-bit compile check, never run, is compiled at -O0 without debug information: it checks that the code
# compiles and links cleanly for 32 bits (the 64-bit build's -O2 gives the optimiser's warnings), and -O0
# compiles in about half the time of -O1.
if [ "$arch" = x86 ]; then
  extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG")
elif [ "${QUORVEL_DEBUG_INFO:-1}" = 0 ]; then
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
  # Units built over a precompiled header are cached too.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The outside libraries and programs, each cross-built once per version into a cache (build-deps.sh);
# it prints one -D option a component folder.
deps_options=$("$root/scripts/build-deps.sh") || { echo "build: a dependency did not build (see above)" >&2; exit 1; }
mapfile -t components <<<"$deps_options"
stale=0
for d in "${components[@]}"; do
  name=${d#-D}
  [ -f "$dir/CMakeCache.txt" ] && grep -qxF "${name%%=*}:PATH=${name#*=}" "$dir/CMakeCache.txt" || stale=1
done
if [ ! -f "$dir/build.ninja" ]; then
  echo "build: configuring the $arch build in $dir" >&2
  cmake -S "$root" -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw.cmake" \
    -DQUORVEL_TARGET_TRIPLE=$triple -DQUORVEL_BUILD_TESTS=$tests -DQUORVEL_BUILD_BENCH=$tests \
    "${launcher[@]}" "${extra[@]}" \
    "${components[@]}"
elif ! grep -qxE "CMAKE_UNITY_BUILD:[A-Z]+=$unity" "$dir/CMakeCache.txt"; then
  # A build folder configured with or without unity batches before (a folder configured by an older
  # script holds the setting untyped, as UNINITIALIZED: that counts as set).
  cmake "$dir" -DCMAKE_UNITY_BUILD:BOOL=$unity "${components[@]}"
elif [ $stale = 1 ]; then
  # A build folder configured before, or with other versions of the components.
  cmake "$dir" "${components[@]}"
fi
echo "build: building ${*:-everything} for $arch in $dir" >&2
cmake --build "$dir" -- "$@"
