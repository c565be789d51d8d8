#!/usr/bin/env bash
# Saving a drawing to the two cloud-storage services as a user does it, driven only by input posted to
# the display: a new project, a star dragged on the canvas, then File > Share Project > Save to
# Dropbox... and Save to Google Drive... with no stored sign-in. The program opens each service's sign-in
# page in the prefix's browser: Wine's browser starter runs fake-browser.py, which follows the page of the
# loopback fake (net/tests/cloud-storage-fake.py, trusted through the test CA in the user's Root store)
# and hands the "qib.quorvel:" hand-back with its code to the system, which starts a second quorvel.exe
# as the scheme's handler; it hands the address to the running program. The fake issues a token only for
# the PKCE verifier of the sign-in page's challenge, and checks the bearer token of every request.
# Checked: the message the user sees, the fake's record of the upload, and the JPEG each service
# received, read by ImageMagick's identify; then a second save of each uploads with the stored sign-in.
#
# Usage: end-to-end-cloud.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and
# Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/testsupport/interop-lib.sh"
. "$root/testsupport/editor-session-lib.sh"
interop_begin editor_end_to_end_cloud "$1" "$2" xdotool import identify openssl curl
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_cloud: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_cloud: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-cloud-shots}
mkdir -p "$keep"
rm -f "$keep"/*.png

# The fake service on a port of its own, with certificates made for this run, in a folder of the walk's
# own: editor_stop removes $out.
work=$(mktemp -d)
bash "$root/testsupport/make-test-certs.sh" "$work/certs" >/dev/null
bash "$root/testsupport/tls-fake.sh" start "$work/fake" "$work/certs" "$root/net/tests/cloud-storage-fake.py"
port=$(awk '$1 == "cloud" { print $2 }' "$work/fake/ports.txt")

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

settings="DropboxApiHost DropboxContentHost DropboxWebHost GoogleAccountsHost GoogleApiHost DropboxClientId GoogleDriveClientId"
pid=
stop_walk() {
  editor_stop
  cp "$work/browser.log" "$work/fake/log" "$keep/" 2>/dev/null || true
  "$emulator" reg delete "$browsers" /v Browsers /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$roots\\$thumbprint" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$protocol" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$key\\DropboxV2" /f >/dev/null 2>&1 || true
  "$emulator" reg delete "$key\\GoogleDriveAuthCache" /f >/dev/null 2>&1 || true
  for host in $settings; do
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
# The services' hosts and the build's client ids, and no stored sign-in.
"$emulator" reg delete "$key\\DropboxV2" /f >/dev/null 2>&1 || true
"$emulator" reg delete "$key\\GoogleDriveAuthCache" /f >/dev/null 2>&1 || true
for host in DropboxApiHost DropboxContentHost DropboxWebHost GoogleAccountsHost GoogleApiHost; do
  "$emulator" reg add "$key\\Services" /v $host /d "localhost:$port" /f >/dev/null 2>&1
done
"$emulator" reg add "$key\\Services" /v DropboxClientId /d storageclient15 /f >/dev/null 2>&1
"$emulator" reg add "$key\\Services" /v GoogleDriveClientId /d 1234-drive.apps.test /f >/dev/null 2>&1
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

# The message of a finished save, by its title; its icon is the information icon: blue, where an
# error's is red.
success_shown() {
  local geometry
  geometry=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 |
    xargs -r xdotool getwindowgeometry --shell 2>/dev/null || true)
  shot "$2"
  "$py" - "$keep/$2.png" "$geometry" <<'PYEOF'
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
wait_success() {
  local i
  for i in $(seq 60); do
    success_shown "$1" "$2" && return 0
    sleep 0.5
  done
  return 1
}
message_gone() {
  local i
  for i in $(seq 60); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.5
  done
  return 1
}
uploads_reach() {
  local i
  for i in $(seq 120); do
    [ "$(find "$work/fake/uploads" -name '*.jpg' 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
check_picture() {
  local photo
  photo=$(ls -t "$work/fake/uploads/"*.jpg 2>/dev/null | head -1 || true)
  check "$1: the upload carried a JPEG file" test -n "$photo"
  [ -n "$photo" ] || return 0
  cp "$photo" "$keep/$2.jpg"
  described=$(identify -regard-warnings -format '%m %w %h' "$photo" 2>&1 || echo "unreadable")
  echo "identify: $described"
  read -r kind width height <<<"$described"
  check "$1: identify reads the upload as a whole JPEG page" test "$kind" = JPEG -a "${width:-0}" -ge 1000 -a "${height:-0}" -ge 600
}

# File > Share Project (a click opens its submenu) > the service's item; the walk goes through both
# services, each twice: first with the sign-in in the browser, then with the stored one.
save_to() {
  local name=$1 item_y=$2 title=$3 uploads=$4 opened=$5
  menu 56 150 295
  shot "menu-$name"
  click 380 "$item_y" 2
  check "$name: the save ends with the upload's message" wait_window "$title"
  check "$name: the message is the success message, not an error" wait_success "$title" "message-$name-$uploads"
  check "$name: the fake received the picture" uploads_reach "$uploads"
  check "$name: the browser was opened $opened time(s) in all" test "$(grep -c '^open https:' "$work/browser.log")" = "$opened"
  press_message_button "$title" || true
  check "$name: the message goes with its OK" message_gone "$title"
}

save_to dropbox 328 "Upload to Dropbox" 1 1
check "dropbox: the browser handed the code back" grep -q "^open qib.quorvel:dropboxauth?code=" "$work/browser.log"
check "dropbox: the picture was sent in one request to the root folder, replacing one of its name" \
  grep -Eq '^POST /2/files/upload\|\{"path":"/[^"/]+\.jpg","mode":"overwrite"\}\|$' <(curl -s --cacert "$work/certs/ca.pem" "https://localhost:$port/log")
check_picture dropbox dropbox-upload
save_to dropbox 328 "Upload to Dropbox" 2 1

save_to drive 345 "Upload to Google Drive" 3 2
check "drive: the browser handed the code back" grep -q "^open qib.quorvel:googleauth?code=" "$work/browser.log"
check "drive: the picture went as one multipart upload" \
  grep -Eq '^POST /upload/drive/v2/files\?uploadType=multipart&supportsAllDrives=true\|\|$' <(curl -s --cacert "$work/certs/ca.pem" "https://localhost:$port/log")
check_picture drive drive-upload
save_to drive 345 "Upload to Google Drive" 4 2
echo "screenshots for review: $keep"
exit $failed
