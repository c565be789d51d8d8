#!/usr/bin/env bash
# Cross-builds FFmpeg from Debian's source package as 64-bit Windows DLLs with the video component's
# fixed file names, once per version, into a cache folder outside the clone.
# Prints the cache folder (include/ headers, bin/ DLLs) on its last line; the build's output goes to stderr.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

# The component's DLL names: the majors are the component's own, not FFmpeg's current ones.
libs=(avutil swscale swresample avcodec avformat)
declare -A major=([avutil]=52 [swscale]=2 [swresample]=0 [avcodec]=55 [avformat]=55)

cross_is_complete() {
  [ -f "$1/.complete" ] || return 1
  local l
  for l in "${libs[@]}"; do [ -f "$1/bin/$l-${major[$l]}.qib.dll" ] || return 1; done
  [ -f "$1/include/libswscale/swscale.h" ]
}
cross_begin ffmpeg ffmpeg
src=$(cross_fetch_source)
cd "$src"
# LGPL, shared only, nothing detected from the build machine, only what image scaling and the
# HEVC reader need. w32threads keeps the DLLs free of winpthread; -static links libgcc into each. -O2
# rather than FFmpeg's -O3: the scaler's and decoder's hot loops are assembly, and the C compiles sooner.
cross_run ./configure --prefix="$out.tmp" --target-os=mingw32 --arch=x86_64 --enable-cross-compile \
  --cross-prefix=x86_64-w64-mingw32- --cc=x86_64-w64-mingw32-gcc-posix --pkg-config=false \
  --enable-shared --disable-static --disable-programs --disable-doc --disable-network \
  --disable-autodetect --disable-everything --disable-debug --enable-w32threads --disable-pthreads \
  --disable-avdevice --disable-avfilter --disable-postproc \
  --enable-avutil --enable-swscale --enable-swresample --enable-avcodec --enable-avformat \
  --enable-decoder=hevc --optflags=-O2 --extra-ldflags="-static-libgcc -static"
# The DLL names (and so the names each DLL imports the others by) come from SLIBNAME_WITH_MAJOR.
{
  # shellcheck disable=SC2016 # make's variables, written as they are
  echo 'SLIBNAME_WITH_MAJOR=$(SLIBPREF)$(FULLNAME)-$(QIB_MAJOR_$(FULLNAME)).qib$(SLIBSUF)'
  for l in "${libs[@]}"; do echo "QIB_MAJOR_$l=${major[$l]}"; done
} >>ffbuild/config.mak
echo "build-ffmpeg: building FFmpeg $version (log: $log)" >&2
cross_run make -j"$(nproc)"
cross_run make install

# Every DLL must load beside the others alone: only Windows' own DLLs and the component's names.
for l in "${libs[@]}"; do
  cross_check_imports "$out.tmp/bin/$l-${major[$l]}.qib.dll" '*-[0-9]*.qib.dll'
done
cross_finish
