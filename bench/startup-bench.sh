#!/usr/bin/env bash
# Time to the first window: quorvel.exe beside a trivial Win32 program (bench/startup_peer_window.c), each
# started under Wine in turn, from the start of the process until X shows its main window (the editor
# window titled "Quorvel"; the splash window shows before it and is printed too); the process is then
# ended, and the run-lock file that an ended run leaves is removed so that the next start asks nothing.
# Prints every run, the best and the median of each, and the difference of the medians.
# Usage: bench/startup-bench.sh [runs]   (after scripts/build.sh x64 quorvel; uses the build's Wine prefix
# and its own virtual display). Pin it to cores with taskset as the other benches are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
export QUORVEL_ROOT=$root
export QUORVEL_BUILD=${QUORVEL_BUILD:-$root/build/x64}
QUORVEL_OWN_DISPLAY=1
export QUORVEL_OWN_DISPLAY
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
work=$(mktemp -d)
cleanup() { rm -rf "$work"; stop_wine_session; }
start_wine_session
trap cleanup EXIT
x86_64-w64-mingw32-gcc -O2 -municode -mwindows "$root/bench/startup_peer_window.c" -o "$work/startup_peer_window.exe"
quorvel=$QUORVEL_BUILD/shell/quorvel.exe

# "<splash ms> <main window ms>" from the start of the program until a window of its process is visible
# and until its window named $2 is (60 s at most).
first_window_ms() {
  local start now first=0 main=0 pid
  start=$(date +%s%N)
  "$QUORVEL_WINE" "$1" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 6000); do
    now=$(date +%s%N)
    if [ "$first" = 0 ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then first=$now; fi
    if [ "$first" != 0 ] && xdotool search --all --onlyvisible --pid "$pid" --name "^$2\$" >/dev/null 2>&1; then
      main=$(date +%s%N)
      break
    fi
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/_quorvel_rl_* "$WINEPREFIX"/drive_c/users/*/Temp/_quorvel_rl_*
  # The wineserver outlives the program; give it a moment to drop the process.
  sleep 0.5
  [ "$main" != 0 ] || { echo "no window" >&2; echo "60000 60000"; return; }
  echo "$(((first - start) / 1000000)) $(((main - start) / 1000000))"
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# One start of each first: Wine loads its libraries into the page cache.
first_window_ms "$work/startup_peer_window.exe" "Startup Peer Window" >/dev/null
first_window_ms "$quorvel" Quorvel >/dev/null
: >"$work/ours"
: >"$work/splash"
: >"$work/peer"
for i in $(seq "$runs"); do
  read -r _ peer < <(first_window_ms "$work/startup_peer_window.exe" "Startup Peer Window")
  read -r splash ours < <(first_window_ms "$quorvel" Quorvel)
  echo "run $i: trivial window $peer ms, quorvel.exe splash $splash ms, main window $ours ms"
  echo "$peer" >>"$work/peer"
  echo "$splash" >>"$work/splash"
  echo "$ours" >>"$work/ours"
done
peer_median=$(median <"$work/peer")
ours_median=$(median <"$work/ours")
echo "trivial window:         best $(sort -n "$work/peer" | head -1) ms, median $peer_median ms"
echo "quorvel.exe splash:     best $(sort -n "$work/splash" | head -1) ms, median $(median <"$work/splash") ms"
echo "quorvel.exe main window: best $(sort -n "$work/ours" | head -1) ms, median $ours_median ms"
echo "main window - trivial window (medians): $((ours_median - peer_median)) ms;" \
  "trivial / quorvel.exe $(awk -v a="$peer_median" -v b="$ours_median" 'BEGIN {printf "%.2f", a / b}')"
