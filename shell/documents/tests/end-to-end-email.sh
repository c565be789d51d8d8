#!/usr/bin/env bash
# Sending the project by e-mail as a user does, driven only by input posted to the display: a new project,
# a star drawn on it, File > Share Project > Send by Email..., the address, subject and message typed into
# the "Email Image" dialog and ".png" chosen, "Email Settings..." filled in for the loopback SMTP fake
# (testsupport/tls-fake.py: STARTTLS, then AUTH LOGIN as "user" with password "secret"), then Send. The
# fake's copy of the message is read back by python's email parser; the attachment must be a PNG of the
# project with the star on it, and the password must show nowhere: not in the message, not in the saved
# settings.
#
# Usage: end-to-end-email.sh <emulator> <quorvel.exe>; runs on the test session's display (DISPLAY) and
# Wine prefix (WINEPREFIX). Pixel positions are those of the program on the session's 1600 x 1000 display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../../../testsupport" && pwd)
. "$support/interop-lib.sh"
. "$support/editor-session-lib.sh"
interop_begin editor_end_to_end_email "$1" "$2" xdotool import openssl
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "editor_end_to_end_email: python3-pil is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "editor_end_to_end_email: no display (run it from the test command)"; exit 1; }
keep=${QUORVEL_E2E_SHOTS:-$(dirname "$program")/end-to-end-email-shots}
mkdir -p "$keep"

# The fake with certificates of its own test CA, which the prefix's user trusts for the walk. They live
# beside $out, which editor_stop removes.
mail=$(mktemp -d)
mail_key='HKCU\Software\Qib Software\Quorvel\Email'
stop_mail() {
  "$emulator" regedit /S "Z:${mail//\//\\}\\untrust.reg" </dev/null >/dev/null 2>&1 || true
  "$emulator" reg delete "$mail_key" /f >/dev/null 2>&1 || true
  bash "$support/tls-fake.sh" stop "$mail/fake" || true
  rm -rf "$mail" "$out"
}
trap stop_mail EXIT
bash "$support/make-test-certs.sh" "$mail/certs" >/dev/null 2>&1
bash "$support/tls-fake.sh" start "$mail/fake" "$mail/certs"
smtp_port=$(awk '$1 == "smtp" { print $2 }' "$mail/fake/ports.txt")
"$py" "$support/trust-test-ca.py" add "$mail/certs/ca.pem" "$mail/trust.reg"
"$py" "$support/trust-test-ca.py" remove "$mail/certs/ca.pem" "$mail/untrust.reg"
"$emulator" regedit /S "Z:${mail//\//\\}\\trust.reg" </dev/null >/dev/null 2>&1
"$emulator" reg delete "$mail_key" /f >/dev/null 2>&1 || true

editor_seed_settings
editor_start
stop_walk() {
  editor_stop
  stop_mail
}
trap stop_walk EXIT

# "X Y WIDTH HEIGHT" of the shown window with the title.
window_box() {
  local X='' Y='' WIDTH='' HEIGHT=''
  eval "$(xdotool search --onlyvisible --limit 1 --name "^$1\$" getwindowgeometry --shell 2>/dev/null |
    grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
  echo "$X $Y $WIDTH $HEIGHT"
}
# Waits (up to 60 s) until the window with the title has gone.
wait_gone() {
  local i
  for i in $(seq 120); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.5
  done
  echo "FAIL the window \"$1\" stayed"
  shot "stayed"
  return 1
}
# Waits (up to 120 s) until the fake has stored the message for the address.
wait_mail() {
  local i
  for i in $(seq 240); do
    [ -f "$mail/fake/mail/$1/summary.json" ] && return 0
    sleep 0.5
  done
  echo "FAIL no message reached the fake for $1"
  shot "no-mail"
  return 1
}

wait_window Quorvel
wait_window_ready=0
for _ in $(seq 60); do # the start screen's New Project answers once the message loop runs
  click 538 424 1
  xdotool search --onlyvisible --name '^Untitled - Quorvel$' >/dev/null 2>&1 && { wait_window_ready=1; break; }
done
[ $wait_window_ready = 1 ] || { echo "FAIL no new project"; shot new-project; exit 1; }

# A star from the Drawing tab, so that the attachment has something on it.
click 177 33 2
click 1154 66 2
drag 300 300 500 480
xdotool key Escape
sleep 1
shot 1-star

# File > Share Project > Send by Email...
click 41 33 1
xdotool mousemove 30 56
sleep 0.3
xdotool mousemove 40 56
sleep 1.2
xdotool mousemove 120 295
sleep 0.3
xdotool mousemove 130 295
sleep 1.2
xdotool mousemove 360 295
sleep 0.5
click 380 312 1
wait_window "Email Image"
shot 2-email-image
# The address field has the focus; Tab leads to the subject and the message.
xdotool type --delay 40 "friend@example.org"
xdotool key Tab
xdotool type --delay 40 "Our poster"
xdotool key Tab
xdotool type --delay 40 "Have a look."
# Places in the dialog, from its top-left corner: the ".png" radio, "Email Settings..." and "Send".
read -r X Y _ _ < <(window_box "Email Image")
click $((X + 167)) $((Y + 280)) 1
click $((X + 66)) $((Y + 334)) 1
wait_window "Email Settings"
# In the settings: the SMTP radio, then the host, user name and password fields, the TLS box and the
# reply address; OK.
read -r X Y _ _ < <(window_box "Email Settings")
click $((X + 30)) $((Y + 79)) 1
click $((X + 300)) $((Y + 105)) 0.5
xdotool type --delay 40 "localhost:$smtp_port"
click $((X + 300)) $((Y + 130)) 0.5
xdotool type --delay 40 "user"
click $((X + 300)) $((Y + 157)) 0.5
xdotool type --delay 40 "secret"
click $((X + 46)) $((Y + 183)) 0.5
click $((X + 300)) $((Y + 279)) 0.5
xdotool type --delay 40 "me@example.com"
shot 3-settings-filled
click $((X + 266)) $((Y + 332)) 1
wait_gone "Email Settings"
read -r X Y _ _ < <(window_box "Email Image")
shot 4-email-filled
click $((X + 179)) $((Y + 334)) 1
wait_mail friend@example.org
wait_window "Share Project via Email"
shot 5-sent
press_message_button "Share Project via Email"

summary="$mail/fake/mail/friend@example.org/summary.json"
mail_is() {
  "$py" - "$summary" "$mail/fake/mail/friend@example.org/attachment-0" <<'PYEOF'
import json, sys
from PIL import Image
s = json.load(open(sys.argv[1]))
problems = []
if s["subject"] != "Our poster": problems.append("subject %r" % s["subject"])
if "me@example.com" not in s["from"] or s["envelope_from"] != "me@example.com": problems.append("from %r" % s["from"])
if "Have a look." not in (s["text"] or ""): problems.append("text %r" % s["text"])
if not s["tls"] or s["user"] != "user": problems.append("signed in %r over TLS %r" % (s["user"], s["tls"]))
c = s["commands"]
if "STARTTLS" not in c or "AUTH LOGIN" not in c or c.index("STARTTLS") > c.index("AUTH LOGIN"):
    problems.append("commands %r" % c)
if s["defects"]: problems.append("defects %r" % s["defects"])
a = s["attachments"]
if len(a) != 1 or not a[0]["name"].endswith(".png"):
    problems.append("attachments %r" % a)
else:
    im = Image.open(sys.argv[2]).convert("RGB")
    dark = sum(1 for p in im.getdata() if max(p) < 128)
    if dark < 100: problems.append("the PNG (%dx%d) holds no star: %d dark pixels" % (im.size + (dark,)))
for p in problems: print(p)
sys.exit(1 if problems else 0)
PYEOF
}
check "the fake received the project as a PNG over STARTTLS with sign-in, read whole by python's email parser" mail_is
no_password() {
  local message="$mail/fake/mail/friend@example.org/message.eml"
  # The password in plain text or base64 in the message, or as text, UTF-8 or UTF-16 hex among the settings.
  ! grep -q 'secret\|c2VjcmV0' "$message" &&
    ! "$emulator" reg query "$mail_key" /s 2>/dev/null | tr -d '\r' |
      grep -qi 'secret\|736563726574\|7300650063007200650074'
}
check "the password shows neither in the message nor in the saved settings" no_password
saved_secret() { "$emulator" reg query "$mail_key" /v _SMTPPassword >/dev/null 2>&1; }
check "the password was saved, as a protected secret" saved_secret
exit $failed
