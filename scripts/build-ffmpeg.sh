#!/usr/bin/env bash
# Cross-builds FFmpeg from Debian's source package as 64-bit Windows DLLs with the video component's
# fixed file names, once per version, into a cache folder outside the clone.
# Prints the cache folder (include/ headers, bin/ DLLs) on its last line; the build's output goes to stderr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cache=/var/cache/quorvel-deps
mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=$HOME/.cache/quorvel-deps
mkdir -p "$cache"

# The component's DLL names: the majors are the component's own, not FFmpeg's current ones.
libs=(avutil swscale swresample avcodec avformat)
declare -A major=([avutil]=52 [swscale]=2 [swresample]=0 [avcodec]=55 [avformat]=55)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt_lock=(-o DPkg::Lock::Timeout=600)

# Debian's source lists: deb-src twins of the machine's bookworm entries, added once. They copy the
# entries' options (Signed-By) because apt refuses differing options for the same repository.
source_list=/etc/apt/sources.list.d/quorvel-deb-src
if [ ! -f "$source_list.sources" ] && [ ! -f "$source_list.list" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$source_list.sources" >/dev/null
  else
    printf 'deb-src http://deb.debian.org/debian %s main\n' bookworm bookworm-updates |
      $SUDO tee "$source_list.list" >/dev/null
  fi
  $SUDO apt-get "${apt_lock[@]}" update -q >&2
fi
source_version() { apt-cache showsrc --only-source ffmpeg 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1; }
version=$(source_version)
if [ -z "$version" ]; then
  $SUDO apt-get "${apt_lock[@]}" update -q >&2
  version=$(source_version)
fi
[ -n "$version" ] || { echo "build-ffmpeg: Debian's ffmpeg source package is not listed" >&2; exit 1; }
# The epoch has no place in a folder name.
package_version=$version
version=${version#*:}
out=$cache/ffmpeg-$version-x64

complete() {
  [ -f "$1/.complete" ] || return 1
  local l
  for l in "${libs[@]}"; do [ -f "$1/bin/$l-${major[$l]}.qib.dll" ] || return 1; done
  [ -f "$1/include/libswscale/swscale.h" ]
}
if complete "$out"; then
  echo "$out"
  exit 0
fi

# One build at a time: a second caller waits and then finds the cache complete.
exec 9>"$cache/ffmpeg.lock"
if ! flock -n 9; then
  echo "build-ffmpeg: waiting for another build of FFmpeg $version to finish (lock $cache/ffmpeg.lock)" >&2
  flock 9
fi
if complete "$out"; then
  echo "$out"
  exit 0
fi

"$root/scripts/install-deps.sh" >&2
echo "build-ffmpeg: fetching Debian's ffmpeg $version source to build its DLLs (once per version, a few minutes)" >&2
start=$(date +%s)
work=$cache/ffmpeg-$version-work
rm -rf "$work" "$out.tmp"
mkdir -p "$work"
(cd "$work" && apt-get source -q "ffmpeg=$package_version" >&2)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'ffmpeg-*' | head -1)
[ -n "$src" ] || { echo "build-ffmpeg: no source tree after apt-get source" >&2; exit 1; }

cd "$src"
# The build's own output goes to a log beside the cache; its end is shown when a step fails.
log=$cache/ffmpeg-$version-build.log
: >"$log"
run() { "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; echo "build-ffmpeg: failed, see $log" >&2; exit 1; }; }
# LGPL, shared only, nothing detected from the build machine, only what image scaling and the
# HEVC reader need. w32threads keeps the DLLs free of winpthread; -static links libgcc into each.
run ./configure --prefix="$out.tmp" --target-os=mingw32 --arch=x86_64 --enable-cross-compile \
  --cross-prefix=x86_64-w64-mingw32- --cc=x86_64-w64-mingw32-gcc-posix --pkg-config=false \
  --enable-shared --disable-static --disable-programs --disable-doc --disable-network \
  --disable-autodetect --disable-everything --disable-debug --enable-w32threads --disable-pthreads \
  --disable-avdevice --disable-avfilter --disable-postproc \
  --enable-avutil --enable-swscale --enable-swresample --enable-avcodec --enable-avformat \
  --enable-decoder=hevc --extra-ldflags="-static-libgcc -static"
# The DLL names (and so the names each DLL imports the others by) come from SLIBNAME_WITH_MAJOR.
{
  # shellcheck disable=SC2016 # make's variables, written as they are
  echo 'SLIBNAME_WITH_MAJOR=$(SLIBPREF)$(FULLNAME)-$(QIB_MAJOR_$(FULLNAME)).qib$(SLIBSUF)'
  for l in "${libs[@]}"; do echo "QIB_MAJOR_$l=${major[$l]}"; done
} >>ffbuild/config.mak
echo "build-ffmpeg: building FFmpeg $version (log: $log)" >&2
run make -j"$(nproc)"
run make install

# Every DLL must load beside the others alone: only Windows' own DLLs and the component's names.
for l in "${libs[@]}"; do
  dll=$out.tmp/bin/$l-${major[$l]}.qib.dll
  [ -f "$dll" ] || { echo "build-ffmpeg: $dll was not built" >&2; exit 1; }
  imports=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p')
  for i in $imports; do
    case "$i" in
      KERNEL32.dll|msvcrt.dll|USER32.dll|ADVAPI32.dll|bcrypt.dll|ole32.dll|*-[0-9]*.qib.dll) ;;
      *) echo "build-ffmpeg: $dll imports $i" >&2; exit 1 ;;
    esac
  done
done
touch "$out.tmp/.complete"
rm -rf "$out"
mv "$out.tmp" "$out"
cd "$cache"
rm -rf "$work"
echo "build-ffmpeg: ffmpeg $version built in $(( $(date +%s) - start )) s" >&2
echo "$out"
