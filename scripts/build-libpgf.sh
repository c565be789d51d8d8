#!/usr/bin/env bash
# Cross-builds libpgf from Debian's source package "libpgf" as a 64-bit static library, once per
# version, into a cache folder outside the clone. The "libpgf3" component's DLL (codecs/pgf/shim/)
# is built by CMake and links it in, so the component is one DLL that imports only Windows' DLLs.
# Prints the cache folder (include/PGFimage.h, lib/libpgf.a) on its last line; the build's output
# goes to stderr.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/lib/libpgf.a" ] && [ -f "$1/include/PGFimage.h" ]
}
cross_begin libpgf libpgf
src=$(cross_fetch_source)
echo "build-libpgf: building libpgf $version (log: $log)" >&2
# Six sources: compiled straight, without the autotools. WIN64 selects the library's Windows
# platform layer; OpenMP stays off, so the library starts no threads of its own.
mkdir -p "$out.tmp/lib" "$out.tmp/include" "$cross_work/obj"
flags=(-O2 -DNDEBUG -DWIN64 -DLIBPGF_DISABLE_OPENMP -I"$src/include" -I"$src/src")
pids=()
for f in "$src"/src/*.cpp; do
  cross_run x86_64-w64-mingw32-g++-posix "${flags[@]}" -c "$f" -o "$cross_work/obj/$(basename "${f%.cpp}").o" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
cross_run x86_64-w64-mingw32-ar rcs "$out.tmp/lib/libpgf.a" "$cross_work"/obj/*.o
cp "$src"/include/*.h "$out.tmp/include/"
cross_finish
