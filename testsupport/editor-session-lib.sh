# Sourced by the scripts that drive quorvel.exe on the test display by posted input (after interop-lib.sh
# and interop_begin):
#   editor_seed_settings [NAME...]  # every switch the walks ask off but the NAMEs (codes such as Ohmd or
#                                   # wb7l, or stems such as Mirrortool2), which are on; the welcome overlay
#                                   # seen, no recovery
#   editor_register_denoiser_model  # writes the build's denoiser model (zero weights) into $out and registers
#                                   # it as the component "mldenoiser_float", as scripts/run.sh does: tracing
#                                   # and Auto Trace need it
#   editor_start [ARGS...]          # starts the program ($pid); it is closed (Alt+F4, then killed) on exit
#   editor_close                    # closes it now (Alt+F4, then killed after 20 s)
#   shot NAME                       # a screenshot into $keep/NAME.png
#   click X Y [PAUSE]               # a left click
#   wait_window TITLE               # true once a shown window's title is TITLE (60 s at most)
#   wait_editor_focus               # true once the editor's window has the keyboard focus (60 s at most)
#   menu ROW X Y                    # the menu bar's submenu at ROW (File 56, Edit 73, Tools 124) > (X, Y)
#   pixel FILE X Y                  # "r,g,b" of a screenshot's pixel
#   wait_dark NAME N L T R B        # true once screenshot NAME has N dark pixels in the box (30 s at most)
# $keep is the screenshot folder, $py the python3 with PIL.

editor_seed_settings() {
  local on=" $* " codes stems svar code last stem folder
  codes="Gkfa Yy6k Tzxb Skyh Pf4h Le1k AHdf Ex0k TT8g Ec0k JUJk XSMc LCgc Axkh Z1fk Bnxb Xdfk M0wc Bu0f Ohmd Pm1h
         Pfdf IUge Quec V1xl OBEi Rtei HAgb Rr2a KXPc Rmse Vbwc Wh4k Fuwd Yx5c"
  # "wb7x" (a click asks the shape's size: off) first: a code that begins in lower case is only found as
  # the first token. A switch left unseeded is drawn at random on its first use and kept: "Yx5c" (a click
  # adds the text, so the key T only picks the tool) once made a later run's T add no text.
  svar=wb7x
  [[ "$on" == *" wb7l "* ]] && svar=wb7l
  stems="Helptab Printintb pathfinder2 frame Addknife Bannertabtemplate Mirrortool2 Presetbrushes2 Sysrecents
         Mixrecents Softtbs Autoselbanrtab Selectaftertemplate Newdefsmooth"
  for code in $codes; do
    if [[ "$on" == *" $code "* ]]; then
      svar+=$code
      continue
    fi
    last=${code:3:1}
    svar+=${code:0:3}$(printf "\\$(printf '%03o' $(($(printf '%d' "'$last") + 12)))")
  done
  for stem in $stems; do
    if [[ "$on" == *" $stem "* ]]; then svar+=QUORVEL${stem}on; else svar+=QUORVEL${stem}off; fi
  done
  # A stem asked on that the walks otherwise leave to chance.
  for stem in "$@"; do
    if [ ${#stem} -gt 4 ] && [[ " $(echo $stems) " != *" $stem "* ]]; then svar+=QUORVEL${stem}on; fi
  done
  local key='HKCU\Software\Qib Software\Quorvel'
  "$emulator" reg add "$key\\Software" /v SVar /d "$svar" /f >/dev/null 2>&1
  "$emulator" reg add "$key\\Settings" /v Runs /d 4 /f >/dev/null 2>&1
  # The thanks pages count as seen and the optional extras as answered: closing a walk's program opens
  # no browser and offers nothing.
  "$emulator" reg add "$key\\Settings" /v Thanks /d 1 /f >/dev/null 2>&1
  "$emulator" reg add "$key\\Settings" /v ThanksWeekShown /d 1 /f >/dev/null 2>&1
  "$emulator" reg add 'HKLM\Software\Qib Software\Quorvel\Settings' /v RelatedRuns /d -1 /f >/dev/null 2>&1
  for folder in "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/"Qib Software"/Quorvel/Recovery; do
    [ -d "$folder" ] && rm -rf "$folder"
  done
  # A run killed earlier leaves its run lock, and the next start asks whether it crashed. The lock lies
  # in the temporary folder, which Wine's prefixes put in either place.
  rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/_quorvel_rl_* "$WINEPREFIX"/drive_c/users/*/Temp/_quorvel_rl_*
}

# Closes the program as a user closes it (Alt+F4 on its frame); one that does not end in 20 s is killed.
editor_close() {
  local window i
  window=$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null | head -1 || true)
  if [ -n "$window" ]; then
    xdotool windowactivate "$window" 2>/dev/null || true
    xdotool key alt+F4 || true
  fi
  for i in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
editor_stop() {
  editor_close
  rm -rf "$out"
}

editor_register_denoiser_model() {
  local folder=$out/mldenoiser_float
  mkdir -p "$folder"
  "$emulator" "$(dirname "$program")/../trace/MakeDenoiserModel.exe" "$folder/mldenoiser_float.nn" </dev/null \
    >/dev/null 2>&1 || { echo "FAIL the denoiser model could not be written"; return 1; }
  "$emulator" reg add 'HKCU\Software\Qib Software\Components\mldenoiser_float' /v Path \
    /d "Z:${folder//\//\\}" /f >/dev/null 2>&1
}

editor_start() {
  "$emulator" "$program" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  trap editor_stop EXIT
}

shot() { import -window root "$keep/$1.png"; }
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-1}"
}
wait_window() {
  local i
  last_window=$1
  for i in $(seq 120); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  echo "FAIL no window \"$1\" showed"
  shot "missing-window"
  return 1
}
# Keys go to the window with the keyboard focus. A window shown on a busy machine may draw its
# content before it is given the focus, and a key sent meanwhile is lost.
editor_has_focus() { [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" == *" - Quorvel" ]]; }
wait_editor_focus() {
  local i
  for i in $(seq 120); do
    editor_has_focus && return 0
    # A window another program left in front keeps the focus: a click on the editor's status bar, which
    # does nothing else, activates the editor.
    if [ "$i" = 20 ] || [ "$i" = 60 ]; then
      echo "  the keyboard focus is on \"$(xdotool getwindowfocus getwindowname 2>/dev/null || true)\": the status bar is clicked"
      click 300 991 0.5
    fi
    sleep 0.5
  done
  echo "FAIL the editor did not take the keyboard focus"
  return 1
}
menu() {
  click 41 33 1
  xdotool mousemove 30 "$1"
  sleep 0.3
  xdotool mousemove 40 "$1"
  sleep 1.2
  click "$2" "$3" 2
}
pixel() {
  "$py" -c 'import sys; from PIL import Image; print("%d,%d,%d" % Image.open(sys.argv[1]).convert("RGB").getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$1" "$2" "$3"
}
# Types the path into the file dialog's name field and presses Enter. The field is found from the place of
# the dialog wait_window waited for (it shows centred on its owner): the click gives it the focus, which a
# dialog that is still being laid out on a busy machine may not have given it yet.
type_path() {
  local X='' Y=''
  eval "$(xdotool search --onlyvisible --limit 1 --name "^${last_window:-}\$" getwindowgeometry --shell 2>/dev/null |
    grep -E '^[XY]=[0-9]+$')"
  if [ -n "$X" ] && [ -n "$Y" ]; then click $((X + 300)) $((Y + 326)) 0.5; else click 316 327 0.5; fi
  xdotool key End shift+Home
  xdotool type --delay 80 "$1"
  sleep 0.3
  xdotool key Return
  sleep 3
}
# Waits (up to 60 s) until the file exists and has stopped growing.
wait_file() {
  local i
  for i in $(seq 120); do
    [ -s "$1" ] && sleep 1 && return 0
    sleep 0.5
  done
  echo "FAIL $1 was not written"
  return 1
}
# A drag by the left button from (X0, Y0) to (X1, Y1) in twelve steps.
drag() {
  local i
  xdotool mousemove "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.3
  for i in $(seq 1 12); do
    xdotool mousemove $(($1 + i * ($3 - $1) / 12)) $(($2 + i * ($4 - $2) / 12))
    sleep 0.08
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 1
}
# Clicks the button of a shown window at its bottom centre (a message's OK), by the window's title.
press_message_button() {
  local window x y width height
  window=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  [ -n "$window" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  click $((X + WIDTH / 2)) $((Y + HEIGHT - 16))
}
# Counts the pixels of a screenshot's box (left top right bottom) darker than 200 on every channel.
dark_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
box = tuple(int(v) for v in sys.argv[2:6])
print(sum(1 for p in im.crop(box).getdata() if max(p) < 200))
PYEOF
}
# Waits (up to 30 s) for at least N dark pixels in the box, taking screenshot NAME each time.
wait_dark() {
  local name=$1 least=$2 i
  shift 2
  for i in $(seq 60); do
    shot "$name"
    [ "$(dark_pixels "$name" "$@")" -ge "$least" ] && return 0
    sleep 0.5
  done
  return 1
}
