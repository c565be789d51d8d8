#!/usr/bin/env bash
# Installs what building and testing Quorvel needs on Debian 12, as root. Fast when all is there.
# Only the 64-bit Wine loader: adding i386 or wine32 makes /usr/bin/wine pick a 32-bit loader
# that this kernel cannot run.
# dpkg-dev, make and nasm build FFmpeg's DLLs from Debian's source package (build-ffmpeg.sh).
# netpbm's tools check that they read the files of the program's own raster codecs (a codecs test);
# xmllint and rsvg-convert read the SVG files it writes; imagemagick's identify reads the raster target's
# PNG files (a targets test); rsvg-convert and python3's cairo are the raster target benchmark's peers;
# libheif's Debian tools made the HEIF fixtures and read back what the program writes.
# libz-mingw-w64 is the zlib component (build-zlib.sh) and its -dev package the header the binding is
# compiled with; python3, zip and unzip make and check the archive tools' and the inflater's files.
# OpenJPEG's tools make and read JPEG 2000 files beside the "jasper" component; g++ and libpgf-dev
# build the native checker that reads the PGF files of the "libpgf3" component.
# dcraw converts the camera RAW test file natively for comparison. liblcms2-dev and pkg-config are what
# build-lcms.sh and build-libheif.sh ask for: installed here, before the dependency builds run side by
# side, so that those never run apt at the same time. clang-format formats the code (.clang-format).
# fonts-wine holds Wine's own fonts (Marlett draws the caption buttons and the system menu's marks;
# without it they show as letters and digits): only a recommendation of Wine, so named here.
# xdotool clicks and types on the virtual display that run.sh starts when there is no display.
# qpdf checks and poppler-utils' pdftoppm draws the PDF files the PDF writer writes (a targets test).
# fonts-liberation and fonts-dejavu stand in for Arial, Times New Roman and Courier New in the Wine prefix
# (wine-session.sh); libreoffice-writer-nogui reads the RTF the rich-text engine writes (a text test);
# python3-gi with gir1.2-pango-1.0 and python3-gi-cairo is the rich-text layout benchmark's peer.
# ghostscript renders the EPS files the EPS export target writes (a targets test).
# antiword, catdoc and python3-olefile read the .doc files the document converter writes (an interop test).
# python3-fonttools loads the TrueType subsets the PDF export embeds (a targets test).
# python3-pil draws the pattern browser's built-in tiles (resources/MakePatternTiles.py).
# python3-numpy recomputes the denoiser's network (a trace test) and is the denoiser benchmark's peer.
# potrace is the tracing benchmark's peer (bench/trace-bench.sh).
# openssl makes the network tests' test CA and certificates; curl is the network transfer benchmark's peer.
# libtiff-tools' tiffcp makes the CCITT group 3 and 4 data of the PDF fax interop test.
# swaks is the SMTP sending benchmark's peer (bench/smtp-send-bench.sh).
# osslsigncode signs the installation tests' installers with keys openssl makes.
# unrtf reads the RTF the document converter writes (a docconvert test); libreoffice-writer-nogui reads it too
# and is the converter benchmark's peer (bench/docconvert-bench.sh); pandoc and python3-docx write .docx files
# the converter reads. w3m shows the words of the pages the HTML reader and writer handle, and libgxps-utils'
# xpstopdf checks the .xps files the XPS reader reads (docconvert/html/tests/html-interop.sh).
set -euo pipefail
# A caller that has just run this script (run.sh before its build) sets QUORVEL_DEPS_CHECKED=1 so that
# the build's own call does not check again.
[ "${QUORVEL_DEPS_CHECKED:-}" = 1 ] && exit 0
packages=(wine64 fonts-wine xvfb xauth xdotool cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          mingw-w64-tools googletest ccache
          dpkg-dev make nasm xz-utils
          netpbm libxml2-utils librsvg2-bin imagemagick python3-cairo libheif-examples
          libz-mingw-w64 libz-mingw-w64-dev python3 zip unzip
          libopenjp2-tools g++ libpgf-dev dcraw
          liblcms2-dev pkg-config clang-format qpdf poppler-utils
          fonts-liberation fonts-dejavu libreoffice-writer-nogui python3-gi gir1.2-pango-1.0 python3-gi-cairo
          ghostscript python3-fonttools python3-pil python3-numpy potrace openssl curl unrtf
          osslsigncode libtiff-tools antiword catdoc python3-olefile pandoc python3-docx swaks w3m libgxps-utils)
echo "install-deps: checking that the ${#packages[@]} packages Quorvel needs are installed" >&2
# One dpkg-query over all names: it lists the packages dpkg knows with their state ("ii" when
# installed) and fails for those it has never seen, which then count as missing.
installed=" $(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null |
              awk '$2 == "ii" { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q "${missing[@]}"
fi
