#!/usr/bin/env bash
# Area selections and the line's edit tool as a user reaches them, driven only by input posted to the
# display: a picture opened from the command line, Alt+J's rectangle selection dragged on it, Alt+K's
# ellipse added with Ctrl held, a rectangle taken away with Alt held, the Magic Wand (Alt+W) clicked on
# a block of one colour, the fill tool (F) with a colour picked clicked inside the wand's selection, then a
# line drawn (L) and one of its ends dragged, and the picture skewed from its menu by a dragged handle,
# confirmed with Enter and undone with Ctrl+Z, then skewed again and dropped with Esc. Each step is
# checked on the canvas's pixels as a user sees them, polled until it shows; the project saved by
# File > Save As is read by python3 (read-qvl.py) for its elements.
#
# Usage: end-to-end-selection.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and
# Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
. "$here/../../../testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_selection "$1" "$2" xdotool import
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_selection: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_selection: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-selection-shots}
mkdir -p "$keep"
winout="Z:${out//\//\\}"

# The picture: light grey, a blue block at (40, 40)-(159, 139) and a red one at (220, 160)-(359, 259).
"$py" - "$out/photo.png" <<'PYEOF'
import sys
from PIL import Image, ImageDraw
image = Image.new("RGB", (400, 300), (230, 230, 230))
draw = ImageDraw.Draw(image)
draw.rectangle((40, 40, 159, 139), fill=(30, 60, 200))
draw.rectangle((220, 160, 359, 259), fill=(200, 40, 40))
image.save(sys.argv[1])
PYEOF

editor_seed_settings
editor_start "$winout\\photo.png"

# Counts the pixels of a screenshot's box (left top right bottom, relative to the picture's corner) of a
# kind: "ants" for the marching ants' grey (every channel 100 to 160, alike), "dark" for anything darker
# than 100 on every channel.
count_pixels() {
  "$py" - "$keep/$1.png" "$2" "$3" "$4" "$5" "$6" "$px" "$py0" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x0, y0 = int(sys.argv[7]), int(sys.argv[8])
l, t, r, b = (int(v) for v in sys.argv[2:6])
kind = sys.argv[6]
tests = {
    "ants": lambda p: all(100 <= c <= 160 for c in p) and max(p) - min(p) < 8,
    "dark": lambda p: max(p) < 100,
    "red": lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90,
}
print(sum(1 for p in im.crop((x0 + l, y0 + t, x0 + r, y0 + b)).getdata() if tests[kind](p)))
PYEOF
}
# Polls (up to 30 s) until the box holds at least (">=") or fewer than ("<") N pixels of the kind,
# taking screenshot NAME each time: wait_pixels NAME KIND OP N LEFT TOP RIGHT BOTTOM.
wait_pixels() {
  local name=$1 kind=$2 op=$3 n=$4 i count
  shift 4
  for i in $(seq 60); do
    shot "$name"
    count=$(count_pixels "$name" "$@" "$kind")
    if [ "$op" = ">=" ]; then [ "$count" -ge "$n" ] && return 0; else [ "$count" -lt "$n" ] && return 0; fi
    sleep 0.5
  done
  echo "  $name: $count $kind pixels in $*"
  return 1
}
away() { xdotool mousemove 800 960; }
# The picture's title, then its first pixels on the page: its top-left corner on the screen.
for i in $(seq 120); do xdotool search --onlyvisible --name 'photo(\.png)? - Quorvel$' >/dev/null 2>&1 && break; sleep 0.5; done
px=0 py0=0
shown_picture() {
  shot 0-picture
  read -r px py0 < <("$py" - "$keep/0-picture.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = im.load()
spots = [(x, y) for y in range(120, h - 40, 2) for x in range(40, w - 300, 2) if px[x, y] == (30, 60, 200)]
if not spots:
    print(0, 0)
else:
    # The blue block starts 40 pixels into the picture.
    print(min(x for x, _ in spots) - 40, min(y for _, y in spots) - 40)
PYEOF
)
  [ "$px" -gt 0 ]
}
# The picture's place once it stays put for a second: a window still being laid out (or one whose tool
# change shows or hides the hint bar) moves the page as the canvas changes size.
settle_picture() {
  local i last=""
  for i in $(seq 40); do
    if shown_picture; then
      [ "$px $py0" = "$last" ] && return 0
      last="$px $py0"
    fi
    sleep 1
  done
  return 1
}
# The opened picture is set up in steps: it shows on the page before the Layer List holds its layer (its
# row's grey, 125 on every channel, fills the right-hand column), and until then a drag selects nothing.
layer_listed() {
  shot layers
  "$py" - "$keep/layers.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
sys.exit(0 if sum(1 for p in im.crop((w - 255, 100, w, h)).getdata() if p == (125, 125, 125)) >= 3000 else 1)
PYEOF
}
away
for i in $(seq 120); do layer_listed && break; sleep 0.5; done
settle_picture || true
check "the picture given on the command line shows on the page" test "$px" -gt 0
# The ribbon's height follows its tab and the page moves with it: the picture's corner is found again
# from the red block (220, 160 into the picture, left alone by the steps before the skew), polled.
locate_picture() {
  local i found
  for i in $(seq 60); do
    shot located
    found=$("$py" - "$keep/located.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = im.load()
rows = [y for y in range(120, h - 40) if any(px[x, y] == (200, 40, 40) for x in range(40, w - 300, 4))]
if rows:
    y = rows[0]
    x = min(x for x in range(40, w - 300) if px[x, y] == (200, 40, 40))
    print(x - 220, y - 160)
PYEOF
)
    if [ -n "$found" ]; then
      read -r px py0 <<<"$found"
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# Alt+J and a drag: the rectangle's edges march. The first key waits for the window's keyboard focus.
wait_editor_focus || true
xdotool key alt+j
settle_picture || true
drag $((px + 20)) $((py0 + 20)) $((px + 200)) $((py0 + 120))
away
check "a rectangle selection shows its ants along its top edge" wait_pixels 1-rectangle ants ">=" 60 40 17 180 23

# Alt+K and a drag with Ctrl held: the ellipse's ants join the rectangle's.
xdotool key alt+k
xdotool keydown ctrl
drag $((px + 180)) $((py0 + 150)) $((px + 380)) $((py0 + 290))
xdotool keyup ctrl
away
check "Ctrl adds an ellipse: its ants show at its bottom" wait_pixels 2-ellipse ants ">=" 10 260 285 300 294
check "Ctrl kept the rectangle" wait_pixels 2-ellipse ants ">=" 60 40 17 180 23

# Alt+J and a drag with Alt held over the rectangle's left part: its top edge there stops marching.
xdotool key alt+j
xdotool keydown alt
drag $((px + 10)) $((py0 + 10)) $((px + 80)) $((py0 + 130))
xdotool keyup alt
away
check "Alt takes a rectangle away: its left part has no ants" wait_pixels 3-subtracted ants "<" 5 25 17 75 23
check "the rest of the rectangle still marches" wait_pixels 3-subtracted ants ">=" 40 100 17 180 23

# The Magic Wand (Alt+W, as Alt+J above: a click on the Select tab's button could land before a slow
# tab switch has laid the buttons out) on the blue block, outside the selection (a press inside it moves
# it): the selection becomes the block, whose edges march.
click 240 33 1
xdotool key alt+w
sleep 1
click $((px + 60)) $((py0 + 130)) 1
away
check "the wand selects the blue block: its left edge marches" wait_pixels 4-wand ants ">=" 40 37 50 43 130
check "the wand replaced the ellipse" wait_pixels 4-wand ants "<" 5 260 285 300 294

# F chooses the fill tool. Its colour is the colour panel's fill, which the first tool (the pen) left
# transparent: the fill button's menu item "Copy from Stroke" makes it black first, as a user picks a
# colour. A click inside the wand's selection then fills the blue block, and only it.
check "the page is found again under the Select tab" locate_picture
xdotool key f
sleep 1
click 1573 188 1 # the fill button's drop-down arrow, below the Information and Color Picker headers
for i in $(seq 4); do xdotool key Down; sleep 0.1; done
xdotool key Return
sleep 1
click $((px + 100)) $((py0 + 90)) 2
away
check "the fill tool fills the wand's selection black" wait_pixels 5-filled dark ">=" 9000 45 45 155 135
check "and nothing beside it" wait_pixels 5-filled dark "<" 20 165 45 215 135

# L and a drag draw a line; its end handle dragged down turns it.
xdotool key Escape
xdotool key l
sleep 1
check "the page is found again under the line's tab" locate_picture
drag $((px + 200)) $((py0 + 40)) $((px + 380)) $((py0 + 40))
away
check "a line shows where it was dragged" wait_pixels 6-line dark ">=" 100 220 38 360 43
drag $((px + 380)) $((py0 + 40)) $((px + 380)) $((py0 + 120))
away
check "its end dragged down: the line leaves the row it lay on" wait_pixels 7-line-edited dark "<" 40 300 38 360 43
check "and runs down to the new end" wait_pixels 7-line-edited dark ">=" 3 360 95 385 125

# Esc, a click on the picture and its menu's Effects > Skew Element (the ninth row, then the fourth of
# its submenu): the top edge's handle dragged 60 pixels right shears the picture, its top row moving
# furthest. The preview shows it at once; Enter gives it to the picture, Ctrl+Z takes it back.
xdotool key Escape
sleep 1
check "the page is found again under the Select tab" locate_picture
skew_top_edge() {
  click $((px + 300)) $((py0 + 280)) 1
  xdotool click 3
  sleep 1
  for i in $(seq 9); do xdotool key Down; sleep 0.1; done
  xdotool key Right
  sleep 0.5
  for i in $(seq 3); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  # The skew's handle on the middle of the top edge, where the drag starts.
  wait_pixels "$1" dark ">=" 20 196 -4 205 5 || return 1
  drag $((px + 200)) "$py0" $((px + 260)) "$py0"
  away
}
check "Effects > Skew Element puts a handle on the picture's top edge" skew_top_edge 8-skew-handles
# At rows 165 to 175 the red block's left edge moves 26 to 27 pixels right, its right edge with it.
check "the dragged handle shows the skew: the red block leaves its left edge" \
  wait_pixels 8-skew-preview red "<" 10 222 165 240 175
check "and reaches past its right edge" wait_pixels 8-skew-preview red ">=" 150 362 165 380 175
xdotool key Return
sleep 1
check "Enter keeps the skew in the picture" wait_pixels 9-skewed red ">=" 150 362 165 380 175
check "and the red block's left edge stays moved" wait_pixels 9-skewed red "<" 10 222 165 240 175
xdotool key ctrl+z
away
check "Ctrl+Z brings the picture back: the red block at its left edge" wait_pixels 10-undone red ">=" 150 222 165 240 175
check "and not past its right edge" wait_pixels 10-undone red "<" 10 362 165 380 175

# Skewed again and dropped with Esc: the picture shows as it was, not the preview nor nothing.
check "the skew starts again from the menu" skew_top_edge 11-skew-handles
check "a second skew shows its preview" wait_pixels 11-skew-again red ">=" 150 362 165 380 175
xdotool key Escape
check "Esc drops it: the red block at its left edge again" wait_pixels 12-dropped red ">=" 150 222 165 240 175
check "and not past its right edge" wait_pixels 12-dropped red "<" 10 362 165 380 175

menu 56 120 141 # File > Save As...
wait_window "Save As"
type_path "$winout\\selection.qvl"
wait_file "$out/selection.qvl"
check "the saved project holds the picture, the fill and the line" "$py" - "$here/read-qvl.py" \
  "$out/selection.qvl" <<'PYEOF'
import runpy, sys
projects = runpy.run_path(sys.argv[1])["read"](sys.argv[2])
keys = sorted(key for key, _ in projects[0][2])
print("elements:", keys)
sys.exit(0 if keys == ["image", "line", "simplepath"] else 1)
PYEOF
echo "screenshots for review: $keep"
exit $failed
