# Sourced by the scripts: the project's own Wine prefix and quiet, prompt-free Wine.
# QUORVEL_ROOT is the source tree (default: the tree this script belongs to); QUORVEL_BUILD the build folder
# (default build/x64). Without the default, an unset root gave every tree the one prefix /build/x64/wineprefix.
: "${QUORVEL_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
: "${QUORVEL_BUILD:=$QUORVEL_ROOT/build/x64}"
export WINEPREFIX="${QUORVEL_WINEPREFIX:-$QUORVEL_BUILD/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# /usr/bin/wine can resolve to a 32-bit loader on machines with i386 enabled; the 64-bit one always works here.
if [ -x /usr/lib/wine/wine64 ]; then
  QUORVEL_WINE=/usr/lib/wine/wine64
else
  QUORVEL_WINE=wine
fi
if [ -x /usr/lib/wine/wineserver64 ]; then
  QUORVEL_WINESERVER=/usr/lib/wine/wineserver64
else
  QUORVEL_WINESERVER=wineserver
fi
export QUORVEL_WINE QUORVEL_WINESERVER
