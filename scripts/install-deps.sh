#!/usr/bin/env bash
# Installs what building and testing Quorvel needs on Debian 12, as root. Fast when all is there.
# Only the 64-bit Wine loader: adding i386 or wine32 makes /usr/bin/wine pick a 32-bit loader
# that this kernel cannot run.
# dpkg-dev, make and nasm build FFmpeg's DLLs from Debian's source package (build-ffmpeg.sh).
# netpbm's tools check that they read the files of the program's own raster codecs (a codecs test);
# xmllint and rsvg-convert read the SVG files it writes; libheif's Debian tools made the HEIF fixtures
# and read back what the program writes; dcraw converts the camera RAW test file natively for comparison.
set -euo pipefail
packages=(wine64 xvfb xauth cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          mingw-w64-tools googletest ccache
          dpkg-dev make nasm xz-utils
          netpbm libxml2-utils librsvg2-bin libheif-examples dcraw)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q "${missing[@]}"
fi
