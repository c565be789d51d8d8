#!/usr/bin/env bash
# Runs a test program with no X display, under a Wine prefix and server of its own: a program
# without a display must not become the first to open the desktop of the shared test session,
# which would leave every later window of that session without a display.
# Usage: RunWithoutDisplay.sh <program> [arguments...]
set -u
QUORVEL_ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "$(dirname "$1")" && pwd)
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
export QUORVEL_ROOT QUORVEL_BUILD=$build QUORVEL_WINEPREFIX="$build/wineprefix-nodisplay"
# shellcheck source=../../../scripts/wine-env.sh
. "$QUORVEL_ROOT/scripts/wine-env.sh"
unset DISPLAY
mkdir -p "$WINEPREFIX"
# The server and Wine's helper processes start with every stream on /dev/null, so that none of
# them holds the pipes of the test runner.
"$QUORVEL_WINESERVER" -p </dev/null >/dev/null 2>&1
"$QUORVEL_WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1
QUORVEL_EXPECT_NO_GPU=1 "$QUORVEL_WINE" "$@" </dev/null
status=$?
"$QUORVEL_WINESERVER" -k </dev/null >/dev/null 2>&1
exit $status
