#!/usr/bin/env bash
# Builds the outside libraries and programs side by side, each cross-built once per version into a cache
# by its scripts/build-<name>.sh: FFmpeg's headers and the video component's DLLs (the 32-bit build uses
# the same headers and loads no DLL), the codec libraries and archive tools, OpenJPEG (a DLL) and libpgf (a
# static library) that CMake builds the "jasper" and "libpgf3" component DLLs on, libtiff (a static library
# under the "ccittfax3" component DLL), the HEIF, camera RAW and JBIG2 decoding programs, and FreeType (the
# "freetype" component DLL, with its headers). The tests,
# benchmarks and the mutation run register their folders as components.
# Each build holds its own lock; packages and source lists are set up first. Prints each dependency's
# time on stderr and one CMake option a component (-DQUORVEL_<NAME>_DIR=folder) on stdout; exits 1
# when any of them failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=(libheif:LIBHEIF ffmpeg:FFMPEG 7zip:SEVENZIP zlib:ZLIB libjpeg:LIBJPEG lcms:LCMS infozip:INFOZIP
      openjpeg:OPENJPEG libpgf:LIBPGF dcraw:DCRAW libtiff:LIBTIFF jbig2dec:JBIG2DEC freetype:FREETYPE)
"$root/scripts/install-deps.sh" >&2
(. "$root/scripts/cross-build-lib.sh" && cross_add_source_lists)
dep_out=$(mktemp -d)
trap 'rm -rf "$dep_out"' EXIT
for c in "${deps[@]}"; do
  name=${c%%:*}
  (
    start=$SECONDS
    rc=0
    "$root/scripts/build-$name.sh" >"$dep_out/$name" || rc=$?
    echo "$rc $((SECONDS - start))" >"$dep_out/$name.status"
  ) &
done
wait
failed=0
for c in "${deps[@]}"; do
  name=${c%%:*}
  read -r rc seconds <"$dep_out/$name.status"
  folder=$(tail -1 "$dep_out/$name")
  if [ "$rc" != 0 ]; then
    echo "build-deps: $name failed after $seconds s" >&2
    failed=1
  elif [ ! -d "$folder" ]; then
    echo "build-deps: build-$name.sh named no folder" >&2
    failed=1
  else
    printf 'build-deps: %-9s %5d s  %s\n' "$name" "$seconds" "$folder" >&2
    echo "-DQUORVEL_${c#*:}_DIR=$folder"
  fi
done
[ $failed = 0 ] || { echo "build-deps: a dependency did not build (see above)" >&2; exit 1; }
