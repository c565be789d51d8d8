#!/usr/bin/env bash
# The "freetype" component: FreeType from Debian's source package "freetype" as a 64-bit Windows DLL,
# once per version, into a cache folder outside the clone. The PDF reader loads it at run time for the
# outlines of embedded font programs (TrueType, Type 1, CFF, CID).
# Prints the cache folder (bin/libfreetype-6.dll) on its last line; the build's output goes to stderr.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/bin/libfreetype-6.dll" ] && [ -f "$1/include/freetype2/ft2build.h" ]
}
cross_begin freetype freetype
src=$(cross_fetch_source)
echo "build-freetype: building FreeType $version (log: $log)" >&2
# The library alone, with its own inflate code for compressed fonts and no outside libraries (no
# HarfBuzz, PNG, Brotli, bzip2 or system zlib), so the DLL imports nothing but Windows' DLLs.
cross_run cmake -S "$src" -B "$cross_work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
  -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_ZLIB=OFF -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON \
  -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -s" -DCMAKE_INSTALL_PREFIX="$out.tmp"
cross_run cmake --build "$cross_work/build" -j"$(nproc)"
cross_run cmake --install "$cross_work/build"
dll=$(find "$out.tmp/bin" -iname 'libfreetype*.dll' | head -1)
[ -n "$dll" ] || { echo "build-freetype: the FreeType DLL was not built" >&2; exit 1; }
[ "$dll" = "$out.tmp/bin/libfreetype-6.dll" ] || mv "$dll" "$out.tmp/bin/libfreetype-6.dll"
cross_check_imports "$out.tmp/bin/libfreetype-6.dll"
# The entry points the reader resolves by name must all be exported.
exports=$(x86_64-w64-mingw32-objdump -p "$out.tmp/bin/libfreetype-6.dll")
for f in FT_Init_FreeType FT_Done_FreeType FT_New_Face FT_New_Memory_Face FT_Done_Face FT_Set_Char_Size \
         FT_Select_Charmap FT_Set_Charmap FT_Get_Char_Index FT_Load_Glyph FT_Load_Char FT_Render_Glyph \
         FT_Get_Glyph FT_Glyph_To_Bitmap FT_Done_Glyph FT_Outline_Decompose FT_Get_Name_Index \
         FT_Set_Transform FT_Get_Glyph_Name; do
  grep -qw "$f" <<<"$exports" || { echo "build-freetype: the DLL does not export $f" >&2; exit 1; }
done
cross_finish
