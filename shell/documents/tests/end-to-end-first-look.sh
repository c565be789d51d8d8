#!/usr/bin/env bash
# What a new user meets first, driven only by input posted to the display: the welcome overlay's
# balloons, the window with no project (nothing that draws or pastes looks available), a shape tool's
# tip and option panel going with the project that is closed, the file dialogs centred over the window,
# Ctrl+A in a dialog's text box, and the pictures of the command bar's and the line panel's menus.
# Each step is checked on the screen's pixels or the windows' places and titles.
#
# Usage: end-to-end-first-look.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY)
# and Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000
# display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
. "$here/../../../testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_first_look "$1" "$2" xdotool import
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_first_look: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_first_look: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-first-look-shots}
mkdir -p "$keep"

# The switches of the other walks, but with the Drawing tab's Select, Pixel Brush menu, Mirror and
# Custom Shapes, so that the tab overflows at 1600 pixels, and with the shape tips; a second run: the
# welcome overlay shows again, and the shape tip has not been shown yet.
editor_seed_settings Ohmd Bu0f Le1k Mirrortool2 Shapedrawtip4
settings='HKCU\Software\Qib Software\Quorvel\Settings'
"$emulator" reg add "$settings" /v Runs /d 1 /f >/dev/null 2>&1
"$emulator" reg delete "$settings" /v ShapeDrawingInfo /f >/dev/null 2>&1 || true
editor_start

# Counts the pixels of a screenshot's box (left top right bottom) that look lit: a channel above 190,
# as the labels and pictures of available buttons are (unavailable ones are grey, 160 at most).
lit_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
box = tuple(int(v) for v in sys.argv[2:6])
print(sum(1 for p in im.crop(box).getdata() if max(p) > 190))
PYEOF
}
# Counts the pixels of a box darker than 90 on every channel: a menu entry's black text (a greyed
# entry's is lighter).
black_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
box = tuple(int(v) for v in sys.argv[2:6])
print(sum(1 for p in im.crop(box).getdata() if max(p) < 90))
PYEOF
}
no_lit() { [ "$(lit_pixels "$@")" -eq 0 ]; }
some_lit() { [ "$(lit_pixels "$@")" -gt 20 ]; }
# "RUN CHANGED" for a box of screenshot NAME against screenshot BEFORE: the longest horizontal run of
# near-black pixels that were not black before (a menu picture left on black shows as a run as wide as
# the picture, letters as runs of a few), and how many pixels changed (a menu opened).
new_black_run() {
  "$py" - "$keep/$1.png" "$keep/$2.png" "$3" "$4" "$5" "$6" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
before = Image.open(sys.argv[2]).convert("RGB")
l, t, r, b = (int(v) for v in sys.argv[3:7])
longest = changed = 0
for y in range(t, b):
    run = 0
    for x in range(l, r):
        now, then = im.getpixel((x, y)), before.getpixel((x, y))
        changed += now != then
        run = run + 1 if max(now) < 40 and max(then) >= 40 else 0
        longest = max(longest, run)
print(longest, changed)
PYEOF
}
# Counts pixels of the bottom message bar's yellow in the box.
yellow_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
box = tuple(int(v) for v in sys.argv[2:6])
print(sum(1 for p in im.crop(box).getdata() if p[0] > 200 and p[1] > 200 and p[2] < 150))
PYEOF
}
# Waits (up to 60 s) for a shown window whose title ends in " - Quorvel": a project is open.
wait_project() {
  local i
  for i in $(seq 120); do
    xdotool search --onlyvisible --name ' - Quorvel$' >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  echo "FAIL no project opened"
  return 1
}
# True when the dialog of that title lies on the screen, centred (within 2 pixels) over the main window.
centred_over_main() {
  local X Y WIDTH HEIGHT dx dy dw dh
  eval "$(xdotool search --onlyvisible --limit 1 --name "^$1\$" getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
  eval "$(xdotool search --onlyvisible --limit 1 --name ' - Quorvel$' getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "     $1 at $dx,$dy ${dw}x$dh over the main window at $X,$Y ${WIDTH}x$HEIGHT"
  [ "$dx" -ge 0 ] && [ "$dy" -ge 0 ] && [ $((dx + dw)) -le 1600 ] && [ $((dy + dh)) -le 1000 ] &&
    [ $(((2 * dx + dw) - (2 * X + WIDTH))) -le 4 ] && [ $(((2 * X + WIDTH) - (2 * dx + dw))) -le 4 ] &&
    [ $(((2 * dy + dh) - (2 * Y + HEIGHT))) -le 4 ] && [ $(((2 * Y + HEIGHT) - (2 * dy + dh))) -le 4 ]
}
# Opens a dialog by its keys, checks its place and closes it with Esc.
dialog_centred() {
  local title=$1
  shift
  xdotool key "$@"
  wait_window "$title" || return 1
  sleep 1
  shot "dialog-$title"
  local placed=0
  centred_over_main "$title" || placed=1
  xdotool key Escape
  sleep 1.5
  return $placed
}
# The x of the current project tab's close cross: the last pixel of the tab's green in the tab row.
tab_cross_x() {
  "$py" - "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
green = [x for x in range(0, 900) if (lambda p: p[1] > p[0] + 50 and p[1] > p[2] + 50)(im.getpixel((x, 106)))]
print(green[-1] - 12 if green else 0)
PYEOF
}

wait_window Quorvel
sleep 8 # the overlay shows once the message loop runs

# The welcome overlay: the Drawing Tools balloon is in front of the New project one beside it, so its
# first letter shows.
shot 1-welcome
check "the welcome overlay's Drawing Tools balloon shows its first letter" \
  test "$(dark_pixels 1-welcome 212 112 228 130)" -ge 10
click 800 510 4 # Click to Get Started: the start screen
click 1232 274 3 # the start screen's close cross: no project
xdotool mousemove 800 600

# No project: the Drawing tab's tools, the Home tab's Paste and the editing tools look unavailable, and
# the Edit menu's Paste is greyed.
click 177 33 2 # the Drawing tab
xdotool mousemove 800 600
sleep 1
shot 2-drawing-empty
check "with no project every tool of the Drawing tab looks unavailable" no_lit 2-drawing-empty 0 46 1570 96
click 100 33 2 # the Home tab
xdotool mousemove 800 600
sleep 1
shot 3-home-empty
check "with no project Paste, Select, Pen, Text and Add Image look unavailable" no_lit 3-home-empty 440 46 810 96
click 368 33 2 # the Edit tab
xdotool mousemove 800 600
sleep 1
shot 4-edit-empty
check "with no project nothing of the Edit tab but Options looks available" no_lit 4-edit-empty 0 46 740 96
click 41 33 1
xdotool mousemove 30 73
sleep 0.3
xdotool mousemove 40 73
sleep 1.2
shot 5-edit-menu-empty
check "with no project the Edit menu's Paste is greyed" test "$(black_pixels 5-edit-menu-empty 92 117 190 131)" -eq 0
xdotool key Escape Escape
sleep 0.5
xdotool key ctrl+v
sleep 1.5
check "Ctrl+V with no project opens nothing" test -z "$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null || true)"

# A project: the Ellipse's tip and option panel (below the Information and Color Picker panels) show, and
# both go when its tab's cross closes it.
xdotool key ctrl+n
wait_project
click 177 33 2 # the Drawing tab
click 1175 67 2 # Ellipse
xdotool mousemove 800 600
sleep 1
shot 6-ellipse
check "the Ellipse shows its option panel" some_lit 6-ellipse 1360 331 1600 391
check "the Ellipse shows its tip in the message bar" test "$(yellow_pixels 6-ellipse 0 955 1340 975)" -gt 1000
cross=$(tab_cross_x 6-ellipse)
check "the project's tab shows its close cross" test "$cross" -gt 0
click "$cross" 106 3
xdotool mousemove 800 600
sleep 1
shot 7-closed
check "closing the project takes the tab away" test -z "$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null || true)"
check "the option panel goes with the project" no_lit 7-closed 1360 331 1600 391
check "the tool's tip goes with the project" test "$(yellow_pixels 7-closed 0 955 1340 975)" -eq 0
check "after the close every tool of the Drawing tab looks unavailable" no_lit 7-closed 0 46 1570 96

# The file dialogs open centred over the main window.
xdotool key ctrl+n
wait_project
check "Open opens centred over the window" dialog_centred "Open File" ctrl+o
check "Insert Image opens centred over the window" dialog_centred "Insert Image" alt+i
check "Save As opens centred over the window" dialog_centred "Save As" ctrl+shift+s

# Ctrl+A in a dialog's text box takes its whole text: the typed name replaces it.
menu 56 143 72 # File > Advanced Project...
if wait_window "Create New Image"; then
  eval "$(xdotool search --onlyvisible --limit 1 --name '^Create New Image$' getwindowgeometry --shell | grep -E '^[XY]=')"
  click $((X + 243)) $((Y + 46)) 0.5 # the Name box
  xdotool type --delay 60 "scratch name"
  xdotool key ctrl+a
  xdotool type --delay 60 "FirstLook"
  sleep 0.5
  xdotool key Return
  check "Ctrl+A in the Name box selects its text, so the typed name replaces it" wait_window "FirstLook - Quorvel"
fi

# What a closed project held is given back: the program's resident memory after five more 4000 x 3000
# projects made and closed stays within 20 MB of what it held after the first.
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
large_project_round() {
  menu 56 143 72 # File > Advanced Project...
  wait_window "Create New Image" || { shot large-no-dialog; return 1; }
  local X='' Y=''
  eval "$(xdotool search --onlyvisible --limit 1 --name '^Create New Image$' getwindowgeometry --shell | grep -E '^[XY]=')"
  click $((X + 196)) $((Y + 102)) 0.5 # Width
  xdotool key ctrl+a
  xdotool type --delay 60 4000
  click $((X + 196)) $((Y + 129)) 0.5 # Height
  xdotool key ctrl+a
  xdotool type --delay 60 3000
  shot large-sized
  xdotool key Return
  wait_project || { shot large-no-project; return 1; }
  sleep 2
  xdotool key ctrl+w
  local i
  for i in $(seq 60); do
    [ -z "$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null || true)" ] && sleep 2 && return 0
    sleep 0.5
  done
  shot large-not-closed
  return 1
}
# Every project closed first (the Ctrl+N one and FirstLook).
for _ in 1 2 3; do
  [ -z "$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null || true)" ] && break
  xdotool key ctrl+w
  sleep 2
done
memory_kept() {
  local first last round
  large_project_round || return 1
  first=$(resident_kb)
  for round in 1 2 3 4 5; do large_project_round || return 1; done
  last=$(resident_kb)
  echo "     resident after the first close: $((first / 1024)) MB, after five more: $((last / 1024)) MB"
  [ $((last - first)) -le $((20 * 1024)) ]
}
check "five 4000 x 3000 projects made and closed keep the memory within 20 MB of the first close" memory_kept
xdotool key ctrl+n
wait_project

# The menus' pictures lie on the menu, not on black boxes: the Drawing tab's overflow list, the pen's
# nibs and a line's end caps and dashes. Each menu is compared with the screen before it opened.
# Opens a menu by a click, checks its box and closes it: NAME X Y LEFT TOP RIGHT BOTTOM.
menu_pictures_on_menu() {
  local name=$1 x=$2 y=$3
  shift 3
  xdotool mousemove 800 600
  sleep 1
  shot "$name-before"
  click "$x" "$y" 2
  shot "$name"
  local run changed
  read -r run changed < <(new_black_run "$name" "$name-before" "$@")
  xdotool key Escape
  sleep 1
  echo "     $name: $changed pixels changed, the longest new black run is $run pixels"
  [ "$changed" -gt 2000 ] && [ "$run" -lt 10 ]
}
click 177 33 2
check "the overflow list's pictures lie on the menu" menu_pictures_on_menu 8-overflow 1590 67 1300 80 1600 300
check "the pen menu's pictures lie on the menu" menu_pictures_on_menu 9-pen-menu 558 67 400 80 800 300
xdotool key l
sleep 1
drag 300 400 700 500
xdotool mousemove 800 600
sleep 1
shot 10-line
# The line panel's buttons show their blue line pictures: the start cap's button and the body's lie
# below each other in the column x = 1413.
read -r cap body < <("$py" - "$keep/10-line.png" <<'PYEOF'
from PIL import Image
import sys
im = Image.open(sys.argv[1]).convert("RGB")
starts, previous = [], False
for y in range(280, 800):
    p = im.getpixel((1413, y))
    blue = p[2] > 180 and p[0] < 120
    if blue and not previous:
        starts.append(y)
    previous = blue
print(*(starts + [0, 0])[:2])
PYEOF
)
if check "the line panel shows its start-cap and body buttons" test "$cap" -gt 0 -a "$body" -gt "$cap"; then
  check "the start-cap menu's pictures lie on the menu" menu_pictures_on_menu 11-start-caps 1413 "$cap" 1150 300 1600 900
  check "the dash menu's pictures lie on the menu" menu_pictures_on_menu 12-dashes 1413 "$body" 1150 300 1600 950
fi

exit $failed
