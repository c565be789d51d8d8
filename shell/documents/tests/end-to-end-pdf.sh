#!/usr/bin/env bash
# PDF files opened as a user opens them, driven only by input posted to the display: File > Open of a
# three-page file made by Ghostscript shows its first page in a tab, checked on the canvas's pixels (its
# red block lies left of and below its blue one, and page 2's green is nowhere); an encrypted copy (qpdf,
# revision 3) asks "PDF Password", the password typed opens it; a damaged file says it failed to load.
#
# Usage: end-to-end-pdf.sh <emulator> <quorvel.exe> <zlib1.dll>; runs on the test session's display
# (DISPLAY) and Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's
# 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
. "$here/../../../testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_pdf "$1" "$2" xdotool import gs qpdf
zlib=$3
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_pdf: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_pdf: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-pdf-shots}
mkdir -p "$keep"
winout="Z:${out//\//\\}"

# Three pages of 400 x 300 points: a red block bottom left and a blue one top right on page 1, green on
# the others.
cat >"$out/pages.ps" <<'PSEOF'
<< /PageSize [400 300] >> setpagedevice
1 0 0 setrgbcolor 40 40 120 100 rectfill 0 0 1 setrgbcolor 220 160 140 100 rectfill showpage
0 1 0 setrgbcolor 0 0 400 300 rectfill showpage
0 1 0 setrgbcolor 100 100 200 100 rectfill showpage
PSEOF
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$out/pages.pdf" "$out/pages.ps"
qpdf --allow-weak-crypto --encrypt secret owner 128 --use-aes=n -- "$out/pages.pdf" "$out/locked.pdf"
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog >> damaged' >"$out/damaged.pdf"

editor_seed_settings
# The content streams are compressed: the zlib component is registered as an install registers it.
"$emulator" reg add 'HKCU\Software\Qib Software\Components\zlib1v3' /v Path /d "Z:${zlib//\//\\}" /f >/dev/null 2>&1
editor_start

# Where the red (255, 0, 0) and blue (0, 0, 255) pixels of a screenshot lie: "count_red cx cy count_blue cx
# cy count_green".
colour_spots() {
  "$py" - "$keep/$1.png" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = im.load()
spots = {"r": [], "b": [], "g": []}
for y in range(100, h - 40, 2):
    for x in range(0, w, 2):
        r, g, b = px[x, y]
        if r > 230 and g < 30 and b < 30:
            spots["r"].append((x, y))
        elif b > 230 and r < 30 and g < 30:
            spots["b"].append((x, y))
        elif g > 230 and r < 30 and b < 30:
            spots["g"].append((x, y))
def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points)) if points else (0, 0)
print(len(spots["r"]), *centre(spots["r"]), len(spots["b"]), *centre(spots["b"]), len(spots["g"]))
PYEOF
}
# Waits (up to 60 s) until a window titled like the pattern (a regular expression) shows.
wait_title() {
  local i
  for i in $(seq 120); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  echo "FAIL no window like \"$1\" showed"
  shot "missing-$2"
  return 1
}
# Checks the first page on the screen: both blocks, red left of and below blue, no green.
check_first_page() {
  local name=$1 i red rx ry blue bx by green
  for i in $(seq 40); do
    shot "$name"
    read -r red rx ry blue bx by green < <(colour_spots "$name")
    [ "$red" -gt 500 ] && [ "$blue" -gt 500 ] && break
    sleep 0.5
  done
  echo "$name: red $red at ($rx, $ry), blue $blue at ($bx, $by), green $green"
  if [ "$red" -le 500 ] || [ "$blue" -le 500 ]; then echo "FAIL $name: the page's blocks are not on the canvas"; return 1; fi
  if [ "$rx" -ge "$bx" ] || [ "$ry" -le "$by" ]; then echo "FAIL $name: the blocks are not where the page puts them"; return 1; fi
  if [ "$green" -gt 50 ]; then echo "FAIL $name: another page shows"; return 1; fi
  # The blocks keep the page's proportions: 120 x 100 and 140 x 100 points, 180 points apart across.
  "$py" - "$rx" "$bx" "$red" "$blue" <<'PYEOF' || { echo "FAIL $name: the blocks' sizes are off"; return 1; }
import sys
rx, bx, red, blue = (int(v) for v in sys.argv[1:])
ratio = blue / red
assert 1.05 < ratio < 1.3, ratio
PYEOF
}

wait_window Quorvel
sleep 6 # the start screen shows once the message loop runs
shot 1-start
click 799 426 2 # the start screen's Open Project
wait_window "Open File"
type_path "$winout\\pages.pdf"
wait_title 'pages(\.pdf)? - Quorvel$' pages
xdotool mousemove 800 950
sleep 2
check_first_page 2-pages

menu 56 113 107
wait_window "Open File"
type_path "$winout\\locked.pdf"
wait_window "PDF Password"
shot 3-password
xdotool type --delay 80 secret
sleep 0.3
xdotool key Return
wait_title 'locked(\.pdf)? - Quorvel$' locked
xdotool mousemove 800 950
sleep 2
check_first_page 4-locked

menu 56 113 107
wait_window "Open File"
type_path "$winout\\damaged.pdf"
wait_window "Image Loading Failed"
shot 5-damaged
press_message_button "Image Loading Failed"
sleep 1
if xdotool search --onlyvisible --name 'damaged(\.pdf)? - Quorvel$' >/dev/null 2>&1; then
  echo "FAIL the damaged file opened a tab"
  exit 1
fi
echo "screenshots for review: $keep"
echo "editor_end_to_end_pdf: passed"
