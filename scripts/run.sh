#!/usr/bin/env bash
# Builds Quorvel and starts quorvel.exe under Wine with the arguments given.
# Uses the user's display, or a virtual one when there is none. While a program started by run.sh
# runs, a second run.sh joins its session (same Wine prefix, display and wineserver), so that the new
# copy hands its files over to the running program as a second start on Windows does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The build's own dependency step need not check the packages a second time.
export QUORVEL_DEPS_CHECKED=1
export QUORVEL_ROOT=$root
export QUORVEL_BUILD=${QUORVEL_BUILD:-$root/build/x64}
"$root/scripts/build.sh" x64 quorvel MakeDenoiserModel
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
exe=$QUORVEL_BUILD/shell/quorvel.exe
if join_running_wine_session; then
  echo "run: quorvel.exe already runs in $WINEPREFIX (started by run.sh process $quorvel_joined_pid) on display $DISPLAY."
  echo "run: joining that session: this copy hands its arguments over to the running program and ends."
  set +e
  "$QUORVEL_WINE" "$exe" "$@"
  status=$?
  echo "run: this copy of quorvel.exe ended with status $status; the running program goes on."
  exit $status
fi
if [ -f "$WINEPREFIX/system.reg" ]; then
  echo "run: starting Wine for $WINEPREFIX."
else
  echo "run: starting Wine for $WINEPREFIX (a fresh prefix: setting it up takes a minute)."
fi
start_wine_session
record_wine_session
# The denoiser model component of this build: zero weights (the trained model cannot be had here), so
# noise reduction leaves pictures as they are. Written once by the build's own NeuralNet::SaveToFile.
model_dir=$QUORVEL_BUILD/components/mldenoiser_float
if [ ! -s "$model_dir/mldenoiser_float.nn" ] || [ "$QUORVEL_BUILD/trace/MakeDenoiserModel.exe" -nt "$model_dir/mldenoiser_float.nn" ]; then
  mkdir -p "$model_dir"
  "$QUORVEL_WINE" "$QUORVEL_BUILD/trace/MakeDenoiserModel.exe" "$model_dir/mldenoiser_float.nn" </dev/null >/dev/null 2>&1 ||
    echo "run: the denoiser model could not be written; noise reduction is off." >&2
fi
"$QUORVEL_WINE" reg add 'HKCU\Software\Qib Software\Components\mldenoiser_float' /v Path \
  /d "Z:${QUORVEL_BUILD//\//\\}\\components\\mldenoiser_float" /f </dev/null >/dev/null 2>&1 || true
# The components the PDF reader loads (zlib for content streams, libjpeg for JPEG images, Little CMS for
# ICC colours, FreeType for embedded fonts) from this build's dependency folders, registered as an install would register them.
register_component() { # name, CMake cache variable of its folder, file inside that folder
  local dir
  dir=$(sed -n "s/^$2:PATH=//p" "$QUORVEL_BUILD/CMakeCache.txt" 2>/dev/null || true)
  [ -n "$dir" ] && [ -f "$dir/$3" ] || return 0
  "$QUORVEL_WINE" reg add "HKCU\\Software\\Qib Software\\Components\\$1" /v Path \
    /d "Z:${dir//\//\\}\\${3//\//\\}" /f </dev/null >/dev/null 2>&1 || true
}
register_component zlib1v3 QUORVEL_ZLIB_DIR bin/zlib1.dll
register_component libjpeg QUORVEL_LIBJPEG_DIR bin/libjpeg-62.dll
register_component littlecms QUORVEL_LCMS_DIR bin/liblcms2-2.dll
register_component freetype QUORVEL_FREETYPE_DIR bin/libfreetype-6.dll
echo "run: starting quorvel.exe under Wine on display $DISPLAY."
if [ -n "$quorvel_xvfb_pid" ]; then
  echo "run: there is no display to show it on, so it runs on the virtual display $DISPLAY (Xvfb, 1600 x 1000), which no screen shows."
  echo "run: to see it, take a screenshot of that display:  DISPLAY=$DISPLAY import -window root quorvel.png"
fi
echo "run: the main frame shows the editor: the menu, the command bar, the canvas and the status bar; File > New Project (Ctrl+N) starts a project."
echo "run: close the window, or press Ctrl+C here, to end the program; meanwhile another scripts/run.sh FILE"
echo "run: hands FILE to this program."
set +e
"$QUORVEL_WINE" "$exe" "$@"
status=$?
echo "run: quorvel.exe ended with status $status."
exit $status
