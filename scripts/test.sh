#!/usr/bin/env bash
# Builds both targets (64-bit and 32-bit) and runs every test of the 64-bit build under Wine.
# Exit status 0 only when everything builds and every test passes; ctest's summary comes last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each phase's time is printed as it ends, and all of them again before the tests run (ctest's own
# summary, with the tests' total time, stays the last line).
phase_times=()
phase() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  phase_times+=("$(printf '%-14s %5d s' "$name" $((SECONDS - start)))")
  echo "test: phase '$name' took $((SECONDS - start)) s" >&2
  return $rc
}
print_phase_times() {
  echo "test: time of each phase:" >&2
  printf '  %s\n' "${phase_times[@]}" >&2
}

phase packages "$root/scripts/install-deps.sh"

# The layers include only what lies below them, every file follows .clang-format, and no two test files
# of a program define one file-level name (they share unity batches).
checks() {
  local rc=0
  "$root/scripts/check-layers.sh" || rc=1
  "$root/scripts/check-format.sh" || rc=1
  python3 "$root/scripts/check-test-names.py" || rc=1
  return $rc
}
phase checks checks

export QUORVEL_ROOT=$root
export QUORVEL_BUILD=${QUORVEL_BUILD:-$root/build/x64}
# The dependencies first (each one's time is printed), then the two builds.
phase dependencies "$root/scripts/build-deps.sh" >/dev/null
phase "64-bit build" "$root/scripts/build.sh" x64
# The 32-bit build is compiled, never run: this kernel cannot execute 32-bit code.
phase "32-bit build" "$root/scripts/build.sh" x86

# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
start_wine_session

echo "test: running the tests of $QUORVEL_BUILD under Wine (display $DISPLAY)" >&2
print_phase_times
ctest --test-dir "$QUORVEL_BUILD" --output-on-failure -j "$(nproc)" "$@"
