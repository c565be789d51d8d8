#!/usr/bin/env bash
# Builds Quorvel and starts quorvel.exe under Wine with the arguments given.
# Uses the user's display, or a virtual one when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export QUORVEL_ROOT=$root
export QUORVEL_BUILD=${QUORVEL_BUILD:-$root/build/x64}
"$root/scripts/build.sh" x64 quorvel
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
start_wine_session
echo "run: starting quorvel.exe under Wine on display $DISPLAY."
echo "run: the main frame shows with its menu, command bar, message bar and status bar; there is no editor yet."
echo "run: close the window, or press Ctrl+C here, to end the program."
set +e
"$QUORVEL_WINE" "$QUORVEL_BUILD/shell/quorvel.exe" "$@"
status=$?
echo "run: quorvel.exe ended with status $status."
exit $status
