#!/usr/bin/env bash
# The main road, driven only by input posted to the display as a user gives it: the start screen's New
# Project, Tools > Shapes > Rectangle, a drag on the canvas, Edit > Undo and Edit > Redo, File > Save As
# with the path typed into the dialog, the project's tab closed (no question: it is saved), File > Open of
# that file, then File > Save As a PNG. Then a user's session in a second run: a text typed with the key T
# and one word made bold, eight rectangles drawn by eight drags (no size dialog, though the run asks the
# size for a click), Esc during a move (nothing moves), a move, Undo three times and Redo, a picture
# inserted by Add Image, Save As, the tab closed, the project reopened from File > Recent
# Files; a clean exit leaves no recovery copy, and a project given on the command line stays in front of
# the start screen. python3 reads the project file's chunks from the format
# alone (read-qvl.py) and python3-pil the PNG and the screen; the screenshots are kept for review only.
#
# Usage: end-to-end.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and Wine
# prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
. "$here/../../../testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end "$1" "$2" xdotool import
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-shots}
mkdir -p "$keep"
winout="Z:${out//\//\\}"

# Seeded settings: every switch the run asks off, but "wb7l" on (a click without a drag asks the shape's
# size; a drag must not), the welcome overlay seen and no recovery files.
editor_seed_settings wb7l
editor_register_denoiser_model
key='HKCU\Software\Qib Software\Quorvel'
"$emulator" reg delete "$key\\RecentFileList" /f >/dev/null 2>&1 || true

editor_start

wait_window Quorvel
sleep 6 # the start screen shows once the message loop runs
shot 1-start
click 538 424 4 # the start screen's New Project
wait_window "Untitled - Quorvel"
# Tools > Shapes > Rectangle: the Tools submenu, then its Shapes entry opens the shape list.
click 41 33 1
xdotool mousemove 30 124; sleep 0.3; xdotool mousemove 40 124; sleep 1.2
xdotool mousemove 110 141; sleep 0.3; xdotool mousemove 120 141; sleep 1.2
click 260 141 2
# The pointer leaves the ruler it stopped over, so that the ruler's tip does not cover the page's edge.
xdotool mousemove 800 700; sleep 1.5
shot 2-rectangle-tool
# Where the page lies on the screen, for the drag's canvas units.
read -r page_left page_top page_width < <("$py" - "$keep/2-rectangle-tool.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.load()
w, h = im.size
y = 700
xs = [x for x in range(w) if px[x, y] == (255, 255, 255)]
x = xs[0] + 300
ys = [yy for yy in range(120, h) if px[x, yy] == (255, 255, 255)]
print(xs[0], ys[0], xs[-1] - xs[0] + 1)
PYEOF
)
x0=400 y0=300 x1=700 y1=500
xdotool mousemove $x0 $y0; sleep 0.5; xdotool mousedown 1; sleep 0.5
for i in $(seq 1 20); do
  xdotool mousemove $((x0 + i * (x1 - x0) / 20)) $((y0 + i * (y1 - y0) / 20)); sleep 0.1
done
sleep 0.5; xdotool mouseup 1; sleep 2
if xdotool search --onlyvisible --name "^Create Rectangle\$" >/dev/null 2>&1; then
  echo "FAIL the drag was taken as a click (the size dialog opened)"
  shot 3-drag
  exit 1
fi
shot 3-drag
menu 73 155 244 # Edit > Undo Rectangle Creation
shot 4-undo
menu 73 155 261 # Edit > Redo Rectangle Creation
shot 5-redo
menu 56 120 141 # File > Save As...
wait_window "Save As"
type_path "$winout\\poster.qvl"
wait_file "$out/poster.qvl"
shot 6-saved
click 107 106 2 # the tab's close button (2119): a saved project closes without a question
wait_window Quorvel
shot 7-closed
menu 56 113 107 # File > Open...
wait_window "Open File"
type_path "$winout\\poster.qvl"
sleep 3
shot 8-opened
menu 56 120 141 # File > Save As... of the reopened project
wait_window "Save As"
type_path "$winout\\poster.png"
wait_file "$out/poster.png"
shot 9-png

# Trace, as a user reaches it: a picture opened by File > Open, selected by a click, the Edit tab's Trace
# button, OK in "Setup Image Tracing Input"; then Ctrl+Z and Ctrl+Y, and Save As a project.
"$py" - "$out/disc.png" <<'PYEOF'
import sys
from PIL import Image, ImageDraw
image = Image.new("RGB", (200, 150), "white")
draw = ImageDraw.Draw(image)
draw.ellipse((50, 25, 150, 125), fill=(220, 20, 20))
draw.rectangle((10, 10, 40, 40), fill=(20, 20, 200))
image.save(sys.argv[1])
PYEOF
menu 56 113 107 # File > Open...
wait_window "Open File"
type_path "$winout\\disc.png"
for i in $(seq 60); do xdotool search --onlyvisible --name 'disc(\.png)? - Quorvel$' >/dev/null 2>&1 && break; sleep 0.5; done
xdotool mousemove 800 900; sleep 2
shot 10-picture
# The disc's centre on the screen: the middle of its red pixels.
read -r disc_x disc_y < <("$py" - "$keep/10-picture.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.load()
w, h = im.size
spots = [(x, y) for y in range(120, h, 2) for x in range(0, w - 300, 2) if px[x, y] == (220, 20, 20)]
print(sum(x for x, _ in spots) // len(spots), sum(y for _, y in spots) // len(spots)) if spots else print(0, 0)
PYEOF
)
pixel_at() { "$py" -c 'import sys; from PIL import Image; print("%d,%d,%d" % Image.open(sys.argv[1]).convert("RGB").getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$keep/$1.png" "$disc_x" "$disc_y"; }
xdotool key Escape; sleep 1 # Select
click "$disc_x" "$disc_y" 2 # the click selects the picture
click 367 33 2 # the Edit tab
shot 11-edit-tab
click 841 66 2 # Trace (with this run's switches the Edit tab has no path-combination or knife buttons)
wait_window "Setup Image Tracing Input"
# Once the analysis has run (the denoiser on this display's software GPU takes a while), the preview
# shows the picture in black and white: the disc and the square black, the ground white.
preview_shown() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool search --onlyvisible --name '^Setup Image Tracing Input$' getwindowgeometry --shell 2>/dev/null | head -6)"
  [ -n "${WIDTH:-}" ] || return 1
  "$py" - "$keep/12-trace-setup.png" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = (int(v) for v in sys.argv[2:6])
box = im.crop((x, y, x + w, y + h)).getdata()
black = sum(1 for p in box if p == (0, 0, 0))
white = sum(1 for p in box if p == (255, 255, 255))
sys.exit(0 if black > 5000 and white > 10000 else 1)
PYEOF
}
for i in $(seq 120); do
  shot 12-trace-setup
  preview_shown && break
  sleep 2
done
check "the set-up dialog's preview shows the picture in black and white" preview_shown
xdotool key Return
sleep 8
xdotool mousemove 800 900; sleep 1
shot 13-traced
traced=$(pixel_at 13-traced)
xdotool key ctrl+z; sleep 4
shot 14-trace-undone
undone=$(pixel_at 14-trace-undone)
xdotool key ctrl+y; sleep 4
shot 15-trace-redone
redone=$(pixel_at 15-trace-redone)
check "the disc's centre is red ($disc_x, $disc_y)" test "$(pixel_at 10-picture)" = 220,20,20
check "Trace covers the disc with a black shape, Undo takes it away and Redo brings it back" \
  test "$traced/$undone/$redone" = "0,0,0/220,20,20/0,0,0"
menu 56 120 141 # File > Save As...
wait_window "Save As"
type_path "$winout\\traced.qvl"
wait_file "$out/traced.qvl"
check "the saved project holds the picture and the traced shapes" "$py" "$here/check-end-to-end.py" traced "$out/traced.qvl"

check "the project file holds one rectangle where the drag was" \
  "$py" "$here/check-end-to-end.py" qvl "$out/poster.qvl" "$page_left" "$page_top" "$page_width" $x0 $y0 $x1 $y1
check "the PNG is the project's size with the outline over the background" \
  "$py" "$here/check-end-to-end.py" png "$out/poster.png" "$out/poster.qvl"
# --- A user's session, in a second run of the program ---
# Closed as a user closes it: every project is saved, so nothing asks and no recovery copy is left.
recovery_copies() { find "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/"Qib Software"/Quorvel/Recovery -name '*.qvl' 2>/dev/null | wc -l; }
editor_close
check "a clean exit leaves no recovery copy" test "$(recovery_copies)" = 0
rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/_quorvel_rl_* "$WINEPREFIX"/drive_c/users/*/Temp/_quorvel_rl_*
editor_start
wait_window Quorvel
# The start screen's New Project, once the screen shows (its button's blue icon at the point).
screen_rgb() { import -window root "$keep/poll.png" && "$py" -c 'import sys; from PIL import Image; print("%d,%d,%d" % Image.open(sys.argv[1]).convert("RGB").getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$keep/poll.png" "$1" "$2"; }
start_screen_shown() { local r g b; IFS=, read -r r g b < <(screen_rgb 560 300); [ "$r" -lt 90 ] && [ "$g" -lt 90 ] && [ "$b" -gt "$r" ]; }
for i in $(seq 120); do start_screen_shown && break; sleep 0.5; done
click 538 424 1
wait_window "Untitled - Quorvel"
# Waits (up to 60 s) until a check passes; false otherwise.
wait_for() {
  local i
  for i in $(seq 120); do "$@" && return 0; sleep 0.5; done
  return 1
}
no_dialog() { ! xdotool search --onlyvisible --name '^Create (Rectangle|Ellipse|Star)$' >/dev/null 2>&1; }
# Saves the current project as the name (File > Save As) and waits for the file.
save_as() {
  rm -f "$out/$1"
  menu 56 120 141
  wait_window "Save As"
  type_path "$winout\\$1"
  wait_file "$out/$1"
}
# Waits (up to 60 s) for the new project's page (white) in the middle of the canvas.
page_shown() { test "$(screen_rgb 560 300)" = 255,255,255; }
wait_for page_shown || echo "FAIL the new project's page did not show"
# Keys go to the window with the focus: the editor's once the start screen has gone.
wait_editor_focus || true
# The key T makes a text box in the middle of the view; "brave" is made bold with Ctrl+B.
xdotool mousemove 800 600; sleep 0.3
xdotool key t; sleep 1.5
xdotool type --delay 80 "Hello brave world"; sleep 0.5
xdotool key End; for i in 1 2 3 4 5 6; do xdotool key Left; done
for i in 1 2 3 4 5; do xdotool key shift+Left; done
xdotool key ctrl+b; sleep 1
xdotool key Escape; sleep 1
shot 16-text
# Eight drags with the rectangle tool make eight rectangles and open no size dialog.
xdotool key Escape; sleep 0.5
click 41 33 1
xdotool mousemove 30 124; sleep 0.3; xdotool mousemove 40 124; sleep 1.2
xdotool mousemove 110 141; sleep 0.3; xdotool mousemove 120 141; sleep 1.2
click 260 141 2
dialogs=0
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.3
  for i in $(seq 1 10); do xdotool mousemove $(($1 + i * ($3 - $1) / 10)) $(($2 + i * ($4 - $2) / 10)); sleep 0.05; done
  sleep 0.3; xdotool mouseup 1; sleep 1
}
for row in 0 1; do
  for column in 0 1 2 3; do
    x=$((150 + column * 220)) y=$((250 + row * 250))
    drag $x $y $((x + 140)) $((y + 100))
    if ! no_dialog; then dialogs=$((dialogs + 1)); xdotool key Escape; sleep 1; fi
  done
done
shot 17-eight-drags
check "eight drags open no size dialog" test $dialogs = 0
# An outline (dark pixels) on the vertical line at x from y0 to y1 of a screenshot, give or take 3 pixels.
outline_at() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" <<'PYEOF'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
x, y0, y1 = (int(v) for v in sys.argv[2:5])
print(1 if all(any(max(px[x + d, y]) < 100 for d in range(-3, 4)) for y in range(y0, y1, 10)) else 0)
PYEOF
}
# Esc during a move of the first rectangle (left edge at 150, from 250 to 350): nothing moves. Then the same
# move, released, takes the left edge to 250.
xdotool key Escape; sleep 1
click 220 300 1
xdotool mousemove 220 300; sleep 0.3; xdotool mousedown 1; sleep 0.3
for i in $(seq 1 10); do xdotool mousemove $((220 + i * 10)) $((300 + i * 8)); sleep 0.05; done
sleep 0.5; xdotool key Escape; sleep 0.5; xdotool mouseup 1; sleep 1.5
xdotool mousemove 1100 950; sleep 1
# The canvas shows the outlines as they are once its render is done: the same answer twice, a second
# apart, within the minute of wait_for.
outlines_are() {
  shot "$1"
  [ "$(outline_at "$1" 150 265 340)/$(outline_at "$1" 250 345 420)" = "$2" ] || return 1
  sleep 1
  shot "$1"
  [ "$(outline_at "$1" 150 265 340)/$(outline_at "$1" 250 345 420)" = "$2" ]
}
check "Esc during a drag moves nothing" wait_for outlines_are 18-escape-mid-drag 1/0
drag 220 300 320 380
xdotool mousemove 1100 950; sleep 1.5
check "a drag on a selected rectangle moves it" wait_for outlines_are 19-moved 0/1
# Undo three times (the move and the last two rectangles), then Redo (one rectangle back).
for i in 1 2 3; do xdotool key ctrl+z; sleep 1.5; done
xdotool key ctrl+y; sleep 1.5
xdotool mousemove 1100 950; sleep 1.5
back_at_start() { shot 20-undone && [ "$(outline_at 20-undone 150 265 340)" = 1 ]; }
check "Undo takes the move back" wait_for back_at_start
# A picture inserted by Add Image.
"$py" - "$out/red.png" <<'PYEOF'
import sys
from PIL import Image
Image.new("RGB", (200, 160), (220, 20, 20)).save(sys.argv[1])
PYEOF
click 1067 69 1 # Home > Add Image
wait_window "Insert Image"
type_path "$winout\\red.png"
xdotool mousemove 800 950; sleep 1.5
shot 20-picture
read -r red_x red_y < <("$py" - "$keep/20-picture.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.load()
w, h = im.size
spots = [(x, y) for y in range(150, h - 60, 2) for x in range(60, w - 300, 2) if px[x, y] == (220, 20, 20)]
print(sum(x for x, _ in spots) // len(spots), sum(y for _, y in spots) // len(spots)) if spots else print(0, 0)
PYEOF
)
check "the inserted picture shows on the canvas" test "$red_x" != 0
save_as session.qvl
check "the saved session holds the typed text, seven rectangles and the picture" \
  "$py" "$here/check-end-to-end.py" kinds "$out/session.qvl" text=1 rectangle=7 image=1
# The tab closed, the project reopened from File > Recent Files (its first entry).
click 107 106 2
wait_window Quorvel
click 41 33 1
xdotool mousemove 30 56; sleep 0.3; xdotool mousemove 40 56; sleep 1.2
xdotool mousemove 150 321; sleep 0.3; xdotool mousemove 160 321; sleep 1.2
shot 23-recent-files
click 400 321 2
titled_session() { xdotool search --onlyvisible --name 'session(\.qvl)? - Quorvel$' >/dev/null 2>&1; }
check "File > Recent Files reopens the saved session" wait_for titled_session
# A clean exit leaves no recovery copy.
editor_close
check "a clean exit after a session leaves no recovery copy" test "$(recovery_copies)" = 0
# A project given on the command line opens in front; the start screen does not cover it.
rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/_quorvel_rl_* "$WINEPREFIX"/drive_c/users/*/Temp/_quorvel_rl_*
editor_start "$winout\\session.qvl"
check "a project on the command line opens" wait_for titled_session
covered=0
for i in $(seq 12); do start_screen_shown && covered=1 && break; sleep 0.5; done
shot 24-command-line
check "the start screen does not cover a project given on the command line" test $covered = 0

echo "screenshots for review: $keep"
exit $failed
