#!/usr/bin/env bash
# Runs one Windows program under Wine with the project's settings (ctest's emulator).
# The Wine prefix comes from WINEPREFIX when the caller set it, else the build folder's own.
#
# The program's output reaches the caller through files that this script passes on as they grow: a
# process Wine starts on the program's behalf would otherwise inherit the caller's pipes and keep them
# open after the program ends, and ctest waits for its pipes to close. A test program names its end in
# QUORVEL_TEST_END_FILE just before it exits (testsupport's main); should Wine's teardown then hang,
# the process is ended after end_grace seconds with the status the program gave.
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
set +e
end_grace=30
work=$(mktemp -d)
: >"$work/out"
: >"$work/err"
export QUORVEL_TEST_END_FILE="Z:${work//\//\\}\\end"
exec 3<&0
"$QUORVEL_WINE" "$@" <&3 >"$work/out" 2>"$work/err" &
program=$!
exec 3<&-
tail -n +1 -s 0.2 --pid="$program" -f "$work/out" &
out_tail=$!
tail -n +1 -s 0.2 --pid="$program" -f "$work/err" >&2 &
err_tail=$!
# A caller that ends this script (a test script's kill, ctest's limit) ends the program with it.
trap 'kill "$program" 2>/dev/null' TERM INT HUP
ended_at=""
killed=0
while kill -0 "$program" 2>/dev/null; do
  if [ -s "$work/end" ]; then
    [ -n "$ended_at" ] || ended_at=$SECONDS
    if [ $((SECONDS - ended_at)) -ge $end_grace ]; then
      echo "wine-exec: $1 named its end but did not exit in $end_grace s; ended" >&2
      kill -KILL "$program" 2>/dev/null
      killed=1
      break
    fi
  fi
  sleep 0.5
done
wait "$program" 2>/dev/null
status=$?
if [ $killed = 1 ]; then
  read -r status <"$work/end" || status=1
  status=${status//[!0-9]/}
  status=${status:-1}
fi
wait "$out_tail" "$err_tail" 2>/dev/null
rm -rf "$work"
exit "$status"
