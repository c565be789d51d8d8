#!/usr/bin/env bash
# The "infozip3" component: Info-ZIP's UnZip and Zip libraries (unzip32.dll, zip32z64.dll) from Debian's
# unzip and zip source packages as 64-bit Windows DLLs, once per pair of versions, into a cache folder
# outside the clone. Prints the cache folder (bin/unzip32.dll, bin/zip32z64.dll) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cc=x86_64-w64-mingw32-gcc-posix
cross_add_source_lists
# A build made from any listed zip version serves, as for unzip.
zip_versions=$(cross_source_versions zip)
cross_is_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/bin/unzip32.dll" ] && [ -f "$1/bin/zip32z64.dll" ] &&
    grep -qxF "$(cat "$1/zip-version")" <<<"$zip_versions"
}
cross_begin infozip unzip
unzip_src=$(cross_fetch_source)
zip_src=$(cross_fetch_source zip)
zip_package_version=$(dpkg-parsechangelog -l "$zip_src/debian/changelog" -S Version)
mkdir -p "$out.tmp/bin"

echo "build-infozip: building unzip32.dll (log: $log)" >&2
cd "$unzip_src"
# The data-descriptor check added by a Debian patch calls readbuf without the globals argument that
# the DLL's reentrant build passes.
sed -i 's/readbuf((char \*)buf,/readbuf(__G__ (char *)buf,/' extract.c
cross_run make -f win32/Makefile.gcc -j"$(nproc)" CC=$cc RC=x86_64-w64-mingw32-windres NOASM=1 CC_CPU_OPT= \
  windll.o windllrc.o api.o crc32l.o cryptl.o explodel.o extractl.o fileiol.o globalsl.o inflatel.o listl.o \
  matchl.o processl.o ubz2errl.o unreducl.o unshrnkl.o zipinfol.o win32l.o win32i64l.o ntl.o
# The export list without its comments, which the linker does not read.
sed -e 's/;.*//' -e 's/\r//' windll/windll32.def >windll/exports.def
cross_run $cc -shared -s -static-libgcc -o "$out.tmp/bin/unzip32.dll" windll/exports.def windll.o windllrc.o \
  api.o crc32l.o cryptl.o explodel.o extractl.o fileiol.o globalsl.o inflatel.o listl.o matchl.o processl.o \
  ubz2errl.o unreducl.o unshrnkl.o zipinfol.o win32l.o win32i64l.o ntl.o -luser32 -ladvapi32

echo "build-infozip: building zip32z64.dll (log: $log)" >&2
cd "$zip_src"
# The Zip64 DLL's sources and switches. The Windows headers come first: zip.h defines CR and LF, which
# they use as field names. The DLL brings its own printf and fprintf, so MinGW's inline ones stay out.
flags=(-O2 -w -I. -Iwin32 -Iwindll -DWIN32 -DNO_ASM -DWINDLL -DMSDOS -DUSE_ZIPMAIN -DZIP64_SUPPORT
       -DLARGE_FILE_SUPPORT -D__USE_MINGW_ANSI_STDIO=0 -D_int64=__int64 -include windows.h)
sources=(api crc32 crypt deflate fileio globals trees ttyio util win32/nt win32/win32 win32/win32i64
         win32/win32zip windll/windll zip zipfile zipup)
mkdir -p objs
for s in "${sources[@]}"; do echo "$s"; done |
  xargs -P"$(nproc)" -I{} sh -c "$cc -c ${flags[*]} -o objs/\$(echo {} | tr / _).o {}.c" >>"$log" 2>&1 ||
  { tail -40 "$log" >&2; echo "infozip: zip's sources failed to compile, see $log" >&2; exit 1; }
cross_run x86_64-w64-mingw32-windres -I. -Iwin32 -Iwindll windll/windll.rc objs/windllrc.o
printf 'LIBRARY ZIP32Z64\nEXPORTS\n  ZpArchive\n  ZpVersion\n  ZpInit\n' >objs/exports.def
cross_run $cc -shared -s -static-libgcc -o "$out.tmp/bin/zip32z64.dll" objs/exports.def objs/*.o -luser32 -ladvapi32

for dll in unzip32 zip32z64; do cross_check_imports "$out.tmp/bin/$dll.dll"; done
echo "$zip_package_version" >"$out.tmp/zip-version"
cross_finish
