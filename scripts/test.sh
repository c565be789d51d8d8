#!/usr/bin/env bash
# Builds both targets (64-bit and 32-bit) and runs every test of the 64-bit build under Wine.
# Exit status 0 only when everything builds and every test passes; ctest's summary comes last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

export QUORVEL_ROOT=$root
export QUORVEL_BUILD=${QUORVEL_BUILD:-$root/build/x64}
"$root/scripts/build.sh" x64
# The 32-bit build is compiled, never run: this kernel cannot execute 32-bit code.
"$root/scripts/build.sh" x86

# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
start_wine_session

echo "test: running the tests of $QUORVEL_BUILD under Wine (display $DISPLAY)" >&2
ctest --test-dir "$QUORVEL_BUILD" --output-on-failure -j "$(nproc)" "$@"
