#!/usr/bin/env bash
# Cross-builds jbig2dec from Debian's source package as a 64-bit Windows program, once per version, into
# a cache folder outside the clone: the "jbig2decoder" component the PDF reader runs on JBIG2 streams.
# Built without libpng, so it writes PBM files. The source's test file (the example of the JBIG2 standard's
# annex H) is kept beside it for the PDF interop test. Prints the cache folder (bin/jbig2dec.exe,
# share/annex-h.jbig2) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/jbig2dec.exe" ] && [ -f "$1/share/annex-h.jbig2" ]; }
cross_begin jbig2dec jbig2dec
src=$(cross_fetch_source)
mkdir -p "$out.tmp/bin" "$out.tmp/share"
echo "build-jbig2dec: building jbig2dec $version (log: $log)" >&2
# The file list of the source's own Windows makefile (msvc.mak) without the PNG writer.
files=(getopt.c getopt1.c jbig2.c jbig2_arith.c jbig2_arith_iaid.c jbig2_arith_int.c jbig2_huffman.c
       jbig2_hufftab.c jbig2_generic.c jbig2_refinement.c jbig2_halftone.c jbig2_image.c jbig2_image_pbm.c
       jbig2_segment.c jbig2_symbol_dict.c jbig2_text.c jbig2_mmr.c jbig2_page.c jbig2dec.c sha1.c)
cd "$src"
# The configure step's two headers written by hand: the compiler is C99 (stdint.h, getopt.h); the
# source's Windows header is for MSVC. "inline" is named so that jbig2.h does not define it away.
printf '#define HAVE_STRING_H 1\n#define HAVE_GETOPT_H 1\n#define inline inline\n' >config.h
printf '#include <stdint.h>\n' >config_types.h
cross_run x86_64-w64-mingw32-gcc-posix -O2 -o "$out.tmp/bin/jbig2dec.exe" "${files[@]}" -I. -DHAVE_CONFIG_H \
  -DJBIG_NO_MEMENTO -static
cp annex-h.jbig2 "$out.tmp/share/"
cross_check_imports "$out.tmp/bin/jbig2dec.exe"
cross_finish
