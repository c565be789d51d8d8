#!/usr/bin/env bash
# Runs one Windows program under Wine with the project's settings (ctest's emulator).
# The Wine prefix comes from WINEPREFIX when the caller set it, else the build folder's own.
set -e
if [ -z "${WINEPREFIX:-}" ]; then
  QUORVEL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
  exe_dir=$(cd "$(dirname "$1")" && pwd)
  QUORVEL_BUILD=$exe_dir
  while [ "$QUORVEL_BUILD" != / ] && [ ! -f "$QUORVEL_BUILD/CMakeCache.txt" ]; do QUORVEL_BUILD=$(dirname "$QUORVEL_BUILD"); done
fi
QUORVEL_ROOT=${QUORVEL_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
# shellcheck source=wine-env.sh
. "$QUORVEL_ROOT/scripts/wine-env.sh"
exec "$QUORVEL_WINE" "$@"
