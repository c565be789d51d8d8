#!/usr/bin/env bash
# What scripts/run.sh says on a start: the packages are checked once (the build's own dependency step
# does not check them again), and the prefix is called fresh only when it has never been set up.
# run.sh runs in a copy of the scripts folder in which the build, Wine and its session are stand-ins
# that only record, beside the real install-deps.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/shell" "$work/build/trace" "$work/prefix"
cp "$here/run.sh" "$here/install-deps.sh" "$work/scripts/"
# The build checks the packages through its dependency step, as build-deps.sh does.
cat >"$work/scripts/build.sh" <<'STUB'
#!/usr/bin/env bash
"$(dirname "$0")/install-deps.sh" >&2
STUB
cat >"$work/scripts/wine-env.sh" <<'STUB'
export WINEPREFIX=$QUORVEL_WINEPREFIX
QUORVEL_WINE=$QUORVEL_ROOT/fake-wine
STUB
cat >"$work/scripts/wine-session.sh" <<'STUB'
quorvel_xvfb_pid=""
join_running_wine_session() { return 1; }
start_wine_session() { :; }
record_wine_session() { :; }
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/fake-wine"
chmod +x "$work/scripts/"*.sh "$work/fake-wine"
touch "$work/build/trace/MakeDenoiserModel.exe"
mkdir -p "$work/build/components/mldenoiser_float"
echo model >"$work/build/components/mldenoiser_float/mldenoiser_float.nn"

failed=0
start() {
  env -u QUORVEL_DEPS_CHECKED QUORVEL_BUILD="$work/build" QUORVEL_WINEPREFIX="$work/prefix" DISPLAY=:0 \
    bash "$work/scripts/run.sh" >"$work/said" 2>&1 || { echo "FAIL run.sh ended with an error:"; cat "$work/said"; return 1; }
}
expect() {
  local name=$1 pattern=$2 count=$3 found
  found=$(grep -c -- "$pattern" "$work/said" || true)
  if [ "$found" = "$count" ]; then echo "ok   $name"; else echo "FAIL $name ($found lines of \"$pattern\")"; cat "$work/said"; failed=1; fi
}

start
expect "a start checks the packages once" "install-deps: checking" 1
expect "a prefix never set up is called fresh" "a fresh prefix" 1
touch "$work/prefix/system.reg"
start
expect "a later start checks the packages once" "install-deps: checking" 1
expect "a prefix set up before is not called fresh" "a fresh prefix" 0
expect "a prefix set up before is named" "starting Wine for $work/prefix" 1
exit $failed
