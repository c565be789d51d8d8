#!/usr/bin/env bash
# The drawing tools as a user reaches them, driven only by input posted to the display: a new project
# (shown at 50%) whose background is chosen with a live preview on the canvas and cancelled, the Suite
# tab's pictures, the Drawing tab's Star dragged on the canvas, a horizontal line of 1 pixel, a brush
# stroke (seen while it is drawn), a brush click's dot and the eraser across the stroke, then F1 and Help >
# Video Tutorials on a machine whose browser starter finds no browser; after the save a picture inserted
# by Add Image and selected by a click, then clicks on it from a new, empty layer, which point at that
# layer's row, and last an ellipse given a drop shadow. Each step is checked on the canvas's pixels; the project saved by
# File > Save As is read by python3 (read-qvl.py) for its elements.
#
# Usage: end-to-end-drawing.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and
# Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
. "$here/../../../testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_drawing "$1" "$2" xdotool import
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_drawing: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_drawing: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-drawing-shots}
mkdir -p "$keep"
winout="Z:${out//\//\\}"

editor_seed_settings
# The empty-layer hint shows three times in a prefix's life: an earlier run's count is taken away.
"$emulator" reg delete 'HKCU\Software\Qib Software\Quorvel\Settings' /v EmptyLayerClicks /f >/dev/null 2>&1 || true
# Wine's browser starter tries the programs its "Browsers" value names: one that does not exist is a
# machine without a browser. The value is taken away again when the walk ends.
browsers='HKCU\Software\Wine\WineBrowser'
"$emulator" reg add "$browsers" /v Browsers /d quorvel-no-such-browser /f >/dev/null 2>&1
stop_walk() {
  editor_stop
  "$emulator" reg delete "$browsers" /v Browsers /f >/dev/null 2>&1 || true
}
editor_start
trap stop_walk EXIT

# Waits (up to 30 s) until the screen's pixel is white.
wait_white() {
  local i
  for i in $(seq 60); do
    shot 5-message-closed
    [ "$(pixel "$keep/5-message-closed.png" "$1" "$2")" = 255,255,255 ] && return 0
    sleep 0.5
  done
  return 1
}
# "x y" of a screenshot's page corner: the first white pixel of row 500, then of the column 200 pixels
# further right below the ruler. The canvas lays the page out again when its size changes (the message
# bar coming or going), and what was drawn on the page moves with it.
page_corner() {
  "$py" - "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
left = next(x for x in range(20, 400) if im.getpixel((x, 500)) == (255, 255, 255))
top = next(y for y in range(130, 400) if im.getpixel((left + 200, y)) == (255, 255, 255))
print(left, top)
PYEOF
}
# Leaves the current tool for Select and clicks the page's empty corner: nothing stays selected.
deselect() {
  xdotool key Escape
  sleep 1
  click 1250 900 1
  xdotool mousemove 800 960
  sleep 1
}

wait_window Quorvel
sleep 6 # the start screen shows once the message loop runs
click 538 424 4 # the start screen's New Project
wait_window "Untitled - Quorvel"
wait_editor_focus

# The Suite tab's buttons show their pictures: light strokes on the bar's dark ground above the captions.
click 493 33 2 # the Suite tab
shot 0-suite-tab
check "the Suite tab's buttons show their pictures" test "$("$py" -c 'import sys; from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
print(sum(1 for x in range(10, 430) for y in range(48, 74) if min(px[x, y]) > 150))' "$keep/0-suite-tab.png")" -gt 150

# Banner > Background shows its choice on the canvas while the dialog is open: the colour (black) and
# then the gradient (white to black, left to right); Cancel gives the page its own white back.
light_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
print(sum(1 for p in im.crop(tuple(int(v) for v in sys.argv[2:6])).getdata() if min(p) > 200))
PYEOF
}
wait_page() {
  local name=$1 i
  shift
  for i in $(seq 60); do
    shot "$name"
    "$@" && return 0
    sleep 0.5
  done
  return 1
}
page_black() { [ "$(dark_pixels 0-banner-colour 80 600 560 900)" -ge 100000 ]; }
page_ramp() {
  [ "$(light_pixels 0-banner-gradient 70 600 200 900)" -ge 30000 ] &&
    [ "$(dark_pixels 0-banner-gradient 1200 600 1310 900)" -ge 30000 ]
}
page_white() { [ "$(light_pixels 0-banner-cancelled 80 600 1300 900)" -ge 300000 ]; }
click 303 33 2 # the Banner tab
click 131 66 1 # Background
if check "Banner > Background opens its dialog" wait_window "Select Background"; then
  click 651 270 1 # Background Color (black)
  check "the background's colour shows on the canvas while it is chosen" wait_page 0-banner-colour page_black
  click 651 305 1 # Background Gradient
  check "the background's gradient shows on the canvas while it is chosen" wait_page 0-banner-gradient page_ramp
  xdotool key Escape
  check "Cancel gives the page its own background back" wait_page 0-banner-cancelled page_white
fi
click 177 33 2 # the Drawing tab

# The Star: its drag makes a star; its outline is on the canvas once nothing is selected.
click 1154 66 2
drag 300 300 500 480
deselect
check "the Drawing tab's Star draws a star where it was dragged" wait_dark 1-star 200 300 300 500 480

# A horizontal line of 1 pixel at 50%: the half-covered row still shows where it was dragged on the page.
# The Line tool's tip shows in the message bar while the line is dragged, and the next command takes
# it away: the canvas grows and the page is laid out again, so the box follows the page's corner.
click 177 33 1
click 1322 66 2
shot 2-line-dragged
drag 300 640 700 640
deselect
shot 2-line-deselected
read -r x0 y0 < <(page_corner 2-line-dragged)
read -r x1 y1 < <(page_corner 2-line-deselected)
dx=$((x1 - x0)) dy=$((y1 - y0))
check "a horizontal line of 1 pixel shows at 50%" wait_dark 2-line 300 $((300 + dx)) $((630 + dy)) $((700 + dx)) $((650 + dy))

# A brush stroke shows while it is drawn, in the stroke colour (black): the button is still held, so
# no element exists yet and the stroke burst cannot end. Once let go it shows on; a click with the
# brush leaves a dot of the brush's size.
click 177 33 1
click 209 66 2
xdotool mousemove 300 760
sleep 0.4
xdotool mousedown 1
for i in $(seq 1 12); do
  xdotool mousemove $((300 + i * 400 / 12)) $((760 + i * 100 / 12))
  sleep 0.08
done
# Pixels near the stroke colour, not merely darker than the page.
black_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
print(sum(1 for p in im.crop(tuple(int(v) for v in sys.argv[2:6])).getdata() if max(p) < 60))
PYEOF
}
wait_black() {
  local i
  for i in $(seq 60); do
    shot "$1"
    [ "$(black_pixels "$1" 300 750 700 870)" -ge 400 ] && return 0
    sleep 0.5
  done
  return 1
}
check "a brush stroke shows in the stroke colour while it is drawn" wait_black 3-brush-held
xdotool mouseup 1
xdotool mousemove 800 960
check "a brush stroke shows on the canvas" wait_dark 3-brush 150 300 750 700 870
click 900 700 1
xdotool mousemove 800 960
check "a click with the brush leaves a dot" wait_dark 3-brush-dot 15 890 690 910 710
# The Eraser dragged across the stroke shows its erasure while the button is still held.
click 720 66 2
xdotool mousemove 500 740
sleep 0.4
xdotool mousedown 1
for i in $(seq 1 12); do
  xdotool mousemove 500 $((740 + i * 12))
  sleep 0.08
done
erased() {
  local i
  for i in $(seq 60); do
    shot 3-erasing
    [ "$(dark_pixels 3-erasing 499 795 502 825)" -eq 0 ] && return 0
    sleep 0.5
  done
  return 1
}
check "the eraser shows its erasure while it is dragged" erased
xdotool mouseup 1
xdotool mousemove 800 960
deselect

# F1 without a browser says that the help page could not be opened; OK takes the message away.
xdotool key F1
if check "F1 without a browser says that the page could not be opened" wait_window "Web Page Not Opened"; then
  shot 4-no-browser
  press_message_button "Web Page Not Opened"
  # Wine keeps the X window of a message closed on another thread: the page shows again where it was.
  check "the message goes with its OK" wait_white 800 470
  # One press asks once: no second message shows where the first was.
  stays_white() {
    local i
    for i in 1 2 3 4; do
      sleep 1
      shot 6-one-message
      [ "$(pixel "$keep/6-one-message.png" 800 470)" = 255,255,255 ] || return 1
    done
  }
  check "F1 opens the help page once" stays_white
fi
# Help > Video Tutorials (above Technical Support Page) opens the tutorial page: without a browser the same
# message says so.
menu 191 130 252 # Help > Video Tutorials
if check "Help > Video Tutorials opens a web page" wait_window "Web Page Not Opened"; then
  shot 4-tutorials-no-browser
  press_message_button "Web Page Not Opened"
  check "its message goes with its OK" wait_white 800 470
fi

menu 56 120 141 # File > Save As...
wait_window "Save As"
type_path "$winout\\drawing.qvl"
wait_file "$out/drawing.qvl"
check "the saved project holds the star, the line, the brush stroke and the brush's dot" "$py" - "$here/read-qvl.py" \
  "$out/drawing.qvl" <<'PYEOF'
import runpy, sys
projects = runpy.run_path(sys.argv[1])["read"](sys.argv[2])
keys = sorted(key for key, _ in projects[0][2])
print("elements:", keys)
sys.exit(0 if keys == ["brush", "brush", "line", "star"] else 1)
PYEOF
# A picture inserted by Add Image is selected by a click with Select: its frame shows round it.
"$py" -c 'import sys; from PIL import Image; Image.new("RGB", (200, 160), (220, 20, 20)).save(sys.argv[1])' "$out/red.png"
click 115 33 1 # the Home tab
click 1067 69 1 # Add Image
wait_window "Insert Image"
type_path "$winout\\red.png"
deselect
shot 7-picture
read -r red_x red_y red_left red_top red_right red_bottom < <("$py" - "$keep/7-picture.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.load()
w, h = im.size
spots = [(x, y) for y in range(150, h - 60) for x in range(60, w - 300) if px[x, y] == (220, 20, 20)]
if not spots:
    print(0, 0, 0, 0, 0, 0)
else:
    xs, ys = [x for x, _ in spots], [y for _, y in spots]
    print(sum(xs) // len(xs), sum(ys) // len(ys), min(xs), min(ys), max(xs), max(ys))
PYEOF
)
# Dark pixels in the band from 3 to 12 pixels outside the picture: its selection frame and handles.
frame_pixels() {
  "$py" - "$keep/$1.png" "$red_left" "$red_top" "$red_right" "$red_bottom" <<'PYEOF'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
l, t, r, b = (int(v) for v in sys.argv[2:6])
band = [(x, y) for x in range(l - 12, r + 13) for y in range(t - 12, b + 13)
        if not (l - 3 <= x <= r + 3 and t - 3 <= y <= b + 3)]
print(sum(1 for x, y in band if max(px[x, y]) < 100))
PYEOF
}
if check "the inserted picture shows on the canvas" test "$red_x" != 0; then
  unframed=$(frame_pixels 7-picture)
  click "$red_x" "$red_y" 2
  xdotool mousemove 800 960
  sleep 1
  shot 8-picture-selected
  check "a click with Select selects the picture (its frame shows: $unframed dark pixels before)" \
    test "$(frame_pixels 8-picture-selected)" -gt $((unframed + 100))
  # A new layer from the Layer List's first button (above the current layer's row). On that empty layer
  # every third click on nothing (the deselecting clicks count too) says at the row why nothing is
  # selected; the next click takes the balloon away.
  deselect
  shot 9-one-layer
  row_top=$("$py" -c 'import sys; from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
print(next((y for y in range(400, 980) if all(px[1400, y + d] == (125, 125, 125) for d in range(6))), 0))' "$keep/9-one-layer.png")
  click 1375 $((row_top - 27)) 2
  xdotool mousemove 800 960
  sleep 1
  shot 10-new-layer
  # Light pixels where the layers column was dark: the balloon.
  balloon_pixels() {
    "$py" - "$keep/10-new-layer.png" "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
before = Image.open(sys.argv[1]).convert("RGB").load()
after = Image.open(sys.argv[2]).convert("RGB").load()
print(sum(1 for x in range(900, 1600) for y in range(300, 1000) if min(after[x, y]) > 200 and max(before[x, y]) < 150))
PYEOF
  }
  hinted() {
    local n
    for n in 1 2 3; do
      click "$red_x" "$red_y" 1.5
      shot 11-click-$n
      [ "$(balloon_pixels 11-click-$n)" -gt 3000 ] && return 0
    done
    return 1
  }
  check "clicks on a picture from an empty layer say the element may be on another layer" hinted
fi

# An ellipse selected by a click takes Effects > Drop Shadow: its shadow shows beside it on the canvas
# and the "Drop Shadow" panel shows, whose black "Shadow Color" swatch is the only black in the panel
# column below the colour picker.
deselect
click 177 33 1 # the Drawing tab
click 812 66 2 # Ellipse
drag 900 250 1100 400
deselect
click 1000 325 2
xdotool mousemove 800 960
shot 12-ellipse-selected
# Pixels greyer than the page right of the ellipse, below its middle handle.
shadow_pixels() {
  "$py" - "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
print(sum(1 for x in range(1100, 1125) for y in range(340, 400) if max(px[x, y]) < 235))
PYEOF
}
column_black() {
  "$py" - "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
print(sum(1 for x in range(1360, 1600) for y in range(300, 1000) if px[x, y] == (0, 0, 0)))
PYEOF
}
unshadowed=$(shadow_pixels 12-ellipse-selected)
# The Effects tab, clicked until it is the shown tab (its label's ground lightens), then Drop Shadow.
effects_tab() {
  local i
  for i in $(seq 10); do
    click 430 33 1
    shot 12-effects-tab
    [ "$(pixel "$keep/12-effects-tab.png" 410 24)" = 75,75,75 ] && return 0
  done
  return 1
}
effects_tab
click 405 66 1 # Drop Shadow
xdotool mousemove 800 960
shadowed() {
  local i
  for i in $(seq 60); do
    shot 13-ellipse-shadow
    [ "$(shadow_pixels 13-ellipse-shadow)" -gt $((unshadowed + 100)) ] &&
      [ "$(column_black 13-ellipse-shadow)" -gt 300 ] && return 0
    sleep 0.5
  done
  return 1
}
check "Drop Shadow shadows the selected ellipse and shows its panel" shadowed
echo "screenshots for review: $keep"
exit $failed
