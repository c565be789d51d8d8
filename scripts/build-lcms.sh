#!/usr/bin/env bash
# The "littlecms" component: Little CMS from Debian's source package as a 64-bit Windows DLL, with
# "sRGB.icc" beside it (Little CMS's built-in sRGB profile, saved by a small native program over
# Debian's build of the same release), once per version, into a cache folder outside the clone.
# Prints the cache folder (bin/liblcms2-2.dll, bin/sRGB.icc) on its last line.
set -euo pipefail
. "$(dirname "$0")/cross-build-lib.sh"

cross_is_complete() { [ -f "$1/.complete" ] && [ -f "$1/bin/liblcms2-2.dll" ] && [ -f "$1/bin/sRGB.icc" ]; }
cross_begin lcms lcms2
src=$(cross_fetch_source)
cd "$src"
echo "build-lcms: building Little CMS $version (log: $log)" >&2
# The library needs no configuration step: its sources compile as they are, in parallel, into one DLL
# that exports the API (CMS_DLL_BUILD).
mkdir -p objs "$out.tmp/bin"
ls src/*.c | xargs -P"$(nproc)" -I{} sh -c \
  'x86_64-w64-mingw32-gcc-posix -c -O2 -Iinclude -DCMS_DLL -DCMS_DLL_BUILD -o objs/$(basename {} .c).o {}' >>"$log" 2>&1 ||
  { tail -40 "$log" >&2; echo "lcms: the sources failed to compile, see $log" >&2; exit 1; }
cross_run x86_64-w64-mingw32-gcc-posix -shared -s -static-libgcc -o "$out.tmp/bin/liblcms2-2.dll" objs/*.o
cross_check_imports "$out.tmp/bin/liblcms2-2.dll"

# The profile, saved by a small native program over Debian's build of the same library.
cross_install_packages liblcms2-dev
cat >"$cross_work/make-srgb.c" <<'C'
#include <lcms2.h>
int main(int argc, char** argv)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    return argc == 2 && profile && cmsSaveProfileToFile(profile, argv[1]) ? 0 : 1;
}
C
cross_run gcc -o "$cross_work/make-srgb" "$cross_work/make-srgb.c" -llcms2
cross_run "$cross_work/make-srgb" "$out.tmp/bin/sRGB.icc"
cross_finish
