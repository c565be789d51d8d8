#!/usr/bin/env bash
# The "7za32" component: 7-Zip's stand-alone console program 7za.exe from Debian's 7zip source package,
# cross-built for 64-bit Windows, once per version, into a cache folder outside the clone.
# Prints the cache folder (bin/7za.exe) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/7za.exe" ]; }
cross_begin 7zip 7zip
src=$(cross_fetch_source)
cd "$src/CPP/7zip/Bundles/Alone"
echo "build-7zip: building 7za.exe of 7-Zip $version (log: $log)" >&2
# -O1 rather than the makefile's -O2: the program only unpacks components now and then, and over two
# hundred units compile a good deal sooner.
sed -i 's/^CFLAGS_BASE = -O2 /CFLAGS_BASE = -O1 /' ../../7zip_gcc.mak
grep -q '^CFLAGS_BASE = -O1 ' ../../7zip_gcc.mak || { echo "build-7zip: 7zip_gcc.mak sets no -O2 to lower" >&2; exit 1; }
# MSYSTEM selects the makefile's MinGW commands (rm, mkdir) on this Linux host; -static is its own.
cross_run make -f makefile.gcc -j"$(nproc)" IS_MINGW=1 MSYSTEM=1 CC=x86_64-w64-mingw32-gcc-posix \
  CXX=x86_64-w64-mingw32-g++-posix RC=x86_64-w64-mingw32-windres
mkdir -p "$out.tmp/bin"
cp _o/7za.exe "$out.tmp/bin/7za.exe"
cross_check_imports "$out.tmp/bin/7za.exe" 'OLEAUT32.dll' 'oleaut32.dll'
cross_finish
