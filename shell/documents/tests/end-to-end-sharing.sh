#!/usr/bin/env bash
# Sharing a drawing to the photo service as a user does it, driven only by input posted to the display:
# a new project, a star dragged on the canvas, then File > Share Project > Upload to Flickr... with no
# stored tokens. The program opens the sign-in page in the prefix's browser: Wine's browser starter runs
# fake-browser.py, which follows the authorization page of the loopback fake (net/tests/
# photo-sharing-fake.py, trusted through the test CA in the user's Root store) and hands the
# "qib.quorvel:" hand-back to the system, which starts a second quorvel.exe as the registered handler of
# that scheme; it hands the address to the running program. The fake checks every OAuth signature.
# Checked: the message the user sees, the fake's record of the signed upload, and the JPEG it received,
# read by ImageMagick's identify and python3-pil; then a second share uploads with the stored tokens.
#
# Usage: end-to-end-sharing.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and
# Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/testsupport/interop-lib.sh"
. "$root/testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_sharing "$1" "$2" xdotool import identify openssl
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_sharing: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_sharing: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-sharing-shots}
mkdir -p "$keep"
rm -f "$keep"/*.png

# The fake service on a port of its own, with certificates made for this run, in a folder of the walk's
# own: editor_stop removes $out.
work=$(mktemp -d)
bash "$root/testsupport/make-test-certs.sh" "$work/certs" >/dev/null
bash "$root/testsupport/tls-fake.sh" start "$work/fake" "$work/certs" "$root/net/tests/photo-sharing-fake.py"
port=$(awk '$1 == "photo" { print $2 }' "$work/fake/ports.txt")

key='HKCU\Software\Qib Software\Quorvel'
roots='HKCU\Software\Microsoft\SystemCertificates\Root\Certificates'
browsers='HKCU\Software\Wine\WineBrowser'
protocol='HKLM\Software\Classes\qib.quorvel'
# The test CA as the registry's certificate store keeps it: a key named by the certificate's SHA-1
# thumbprint whose "Blob" holds the certificate as a serialized property (id 32, the DER bytes).
read -r thumbprint blob < <("$py" - "$work/certs/ca.pem" <<'PYEOF'
import base64, hashlib, struct, sys
pem = open(sys.argv[1]).read()
der = base64.b64decode("".join(line for line in pem.splitlines() if not line.startswith("-----")))
print(hashlib.sha1(der).hexdigest().upper(), (struct.pack("<III", 32, 1, len(der)) + der).hex())
PYEOF
)
windows_program="Z:${program//\//\\}"
cat >"$work/browser.sh" <<EOF
#!/bin/sh
export WINEPREFIX="$WINEPREFIX"
exec "$py" "$here/fake-browser.py" "$work/certs/ca.pem" "$emulator" "$work/browser.log" "\$@"
EOF
chmod +x "$work/browser.sh"

pid=
stop_walk() {
  editor_stop
  cp "$work/browser.log" "$work/fake/log" "$keep/" 2>/dev/null || true
  "$emulator" reg delete "$browsers" /v Browsers /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$roots\\$thumbprint" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$protocol" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$key\\Flickr" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$key\\PhotoSharing" /f >/dev/null 2>&1 || true
  for host in PhotoSharingWebHost PhotoSharingApiHost; do
    "$emulator" reg delete "$key\\Services" /v $host /f >/dev/null 2>&1 || true
  done
  bash "$root/testsupport/tls-fake.sh" stop "$work/fake" || true
  rm -rf "$work"
}
trap stop_walk EXIT

editor_seed_settings
"$emulator" reg add "$roots\\$thumbprint" /v Blob /t REG_BINARY /d "$blob" /f >/dev/null 2>&1
# The browser starter runs the first program its "Browsers" value names that it can start.
"$emulator" reg add "$browsers" /v Browsers /d "$work/browser.sh" /f >/dev/null 2>&1
# The program's scheme, registered as its installer registers it.
"$emulator" reg add "$protocol" /ve /d "URL:Quorvel Protocol" /f >/dev/null 2>&1
"$emulator" reg add "$protocol" /v "URL Protocol" /d "" /f >/dev/null 2>&1
"$emulator" reg add "$protocol\\shell\\open\\command" /ve /d "\"$windows_program\" \"%1\"" /f >/dev/null 2>&1
# The service's hosts, the build's key and secret as the fake knows them, and no stored tokens.
"$emulator" reg delete "$key\\Flickr" /f >/dev/null 2>&1 || true
"$emulator" reg add "$key\\Services" /v PhotoSharingWebHost /d "localhost:$port" /f >/dev/null 2>&1
"$emulator" reg add "$key\\Services" /v PhotoSharingApiHost /d "localhost:$port" /f >/dev/null 2>&1
"$emulator" reg add "$key\\PhotoSharing" /v ApiKey /d 0123456789abcdef0123456789abcdef /f >/dev/null 2>&1
"$emulator" reg add "$key\\PhotoSharing" /v ApiSecret /d fedcba9876543210 /f >/dev/null 2>&1
editor_start
trap stop_walk EXIT

wait_window Quorvel
sleep 6 # the start screen shows once the message loop runs
click 538 424 4 # the start screen's New Project
wait_window "Untitled - Quorvel"
click 177 33 2 # the Drawing tab
click 1154 66 2 # its Star
drag 300 300 500 480
xdotool key Escape
sleep 1
click 1250 900 1
xdotool mousemove 800 960
check "the star shows on the canvas" wait_dark 1-star 200 300 300 500 480

# File > Share Project (a click opens its submenu) > Upload to Flickr...
menu 56 150 295
shot 2-share-menu
click 380 295 2

# The sign-in runs through the browser, then the upload; the program says how it went. Its message's
# icon is the information icon: blue, where an error's is red.
success_shown() {
  local geometry
  geometry=$(xdotool search --onlyvisible --name '^Upload to Flickr$' 2>/dev/null | head -1 |
    xargs -r xdotool getwindowgeometry --shell 2>/dev/null || true)
  shot 3-message
  "$py" - "$keep/3-message.png" "$geometry" <<'PYEOF'
import sys
from PIL import Image
geometry = dict(line.split("=") for line in sys.argv[2].split())
if "X" not in geometry:
    sys.exit(1)
x, y, w, h = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
im = Image.open(sys.argv[1]).convert("RGB").crop((x, y, x + w, y + h))
blue = sum(1 for r, g, b in im.getdata() if b > 150 and b > r + 60 and b > g + 20)
red = sum(1 for r, g, b in im.getdata() if r > 150 and r > g + 80 and r > b + 80)
sys.exit(0 if blue > 20 and red < 10 else 1)
PYEOF
}
# Waits (up to 30 s) for the painted message once its window shows.
wait_success() {
  local i
  for i in $(seq 60); do
    success_shown && return 0
    sleep 0.5
  done
  return 1
}
check "the share command ends with the upload's message" wait_window "Upload to Flickr"
check "the message is the success message, not an error" wait_success

check "the browser followed the sign-in page and handed the verifier back" grep -q "^open qib.quorvel:flickrauth?state=" \
  "$work/browser.log"
check "the sign-in asked to write" grep -qx "oauth_token=72157-request&perms=write" "$work/fake/authorize-query"
check "every request was signed correctly" test ! -s "$work/fake/bad-signatures"
check "the fake received the share command's fields" "$py" - "$work/fake/uploads/fields.json" <<'PYEOF'
import json, sys
record = json.load(open(sys.argv[1]))
print(record)
ok = (record["order"] == ["api_key", "auth_token", "content_type", "is_public", "is_friend", "is_family", "hidden",
                          "safety_level", "async"]
      and record["auth_token"] == "72157-user-token" and record["photo_type"].startswith("image/jpg")
      and record["length_ok"])
sys.exit(0 if ok else 1)
PYEOF
photo=$(ls "$work/fake/uploads/"*.jpg 2>/dev/null | head -1 || true)
check "the upload carried a JPEG file" test -n "$photo"
if [ -n "$photo" ]; then
  cp "$photo" "$keep/uploaded.jpg"
  # identify decodes the whole picture; -regard-warnings makes damaged data an error.
  described=$(identify -regard-warnings -format '%m %w %h' "$photo" 2>&1 || echo "unreadable")
  echo "identify: $described"
  read -r kind width height <<<"$described"
  check "identify reads the upload as a whole JPEG page" test "$kind" = JPEG -a "${width:-0}" -ge 1000 -a "${height:-0}" -ge 600
  # The star was dragged over 200 x 180 screen pixels at 50%: the picture is the page at its full size.
  check "the picture holds the star at the page's scale" "$py" - "$photo" <<'PYEOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("L")
box = im.point(lambda p: 255 if p < 128 else 0).getbbox()
print("picture", im.size, "star", box)
ok = box is not None and 340 <= box[2] - box[0] <= 420 and 280 <= box[3] - box[1] <= 380
sys.exit(0 if ok else 1)
PYEOF
fi

# OK takes the message away; a second share signs in with the stored tokens: no browser, a second upload.
press_message_button "Upload to Flickr" || true
message_gone() {
  local i
  for i in $(seq 60); do
    success_shown || return 0
    sleep 0.5
  done
  return 1
}
uploads_reach() {
  local i
  for i in $(seq 120); do
    [ "$(find "$work/fake/uploads" -name '*.jpg' | wc -l)" -ge "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
check "the message goes with its OK" message_gone
menu 56 150 295
click 380 295 2
check "a second share uploads again" uploads_reach 2
check "the second share ends with the success message" wait_success
check "the second share signed in with the stored tokens, without the browser" \
  test "$(grep -c '^open https:' "$work/browser.log")" = 1
check "every request of the second share was signed correctly" test ! -s "$work/fake/bad-signatures"
press_message_button "Upload to Flickr" || true
echo "screenshots for review: $keep"
exit $failed
