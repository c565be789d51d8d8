#!/usr/bin/env bash
# The self-installer as a user's setup file runs it, in a scratch Wine prefix of its own: a quiet
# install of the build's data file (some rows not carried), read back with `reg query` and byte
# comparisons; a changed byte, a cut file and a missing "-instdata" end with their status and the
# "Install Error" box (closed with Enter by xdotool); a second "-installer" while the wizard is open ends
# with 2; the installed program hands a file over to another program of the maker ("-extfind", with the
# companion stand-in of the setup tests in that program's folder); then "-uninstall2 -quiet" removes the
# installation, its hand-over registrations and suite shortcuts, and lists the copy for deletion at restart.
#
# Usage: self-install.sh <emulator> <quorvel_setup_fixture.exe> <its data file> <data source folder>
#        <companion stand-in.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin self_install "$1" "$2" xdotool cmp
data=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
source=$(cd "$4" && pwd)
companion=$5
[ -n "${DISPLAY:-}" ] || { echo "self_install: no display (run it from the test command)"; exit 1; }
. "$here/../../../scripts/wine-env.sh"
# The scratch prefix: a new Wine prefix below the build's tmp folder, removed afterwards.
build=$(cd "$(dirname "$program")/.." && pwd)
export WINEPREFIX=$build/tmp/self-install-prefix QUORVEL_WINEPREFIX=$build/tmp/self-install-prefix
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
cleanup() {
  "$QUORVEL_WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$out"
}
trap cleanup EXIT
"$QUORVEL_WINE" wineboot -i </dev/null >/dev/null 2>&1
"$QUORVEL_WINESERVER" -w
# One server for the whole run: a new one would start a new session, whose start-up carries out (and
# clears) the deletions listed for the next restart.
"$QUORVEL_WINESERVER" -p </dev/null >/dev/null 2>&1

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Qib Software/Quorvel"
common="$drive/ProgramData/Qib Software/Quorvel"
cp "$program" "$out/quorvelsetup.exe"
setup="Z:${out//\//\\}\\quorvelsetup.exe"
windata() { echo "Z:${1//\//\\}"; }

# Runs the setup file; its exit code goes to $status. An "Install Error" box that shows is read and
# closed with Enter; its presence goes to $box.
run_setup() {
  box=no
  "$emulator" "$out/quorvelsetup.exe" "$@" >/dev/null 2>&1 &
  local pid=$! window=""
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    window=$(xdotool search --name '^Install Error$' 2>/dev/null | head -1 || true)
    if [ -n "$window" ]; then
      box=yes
      sleep 0.5
      xdotool windowactivate --sync "$window" key Return 2>/dev/null || xdotool key Return
    fi
    sleep 0.2
  done
  set +e
  wait "$pid"
  status=$?
  set -e
}

reg_value() { # key value -> the value's data, empty when missing
  "$QUORVEL_WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }'
}
reg_default() { # key -> the key's default value, empty when missing
  "$QUORVEL_WINE" reg query "$1" /ve 2>/dev/null | tr -d '\r' |
    awk '$1 == "(Default)" { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }'
}
reg_exists() { "$QUORVEL_WINE" reg query "$@" >/dev/null 2>&1; }
reg_absent() { ! reg_exists "$@"; }
settings='Software\Qib Software\Quorvel\Settings'
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
winfolder='C:\Program Files\Qib Software\Quorvel'

# 1. Quiet install.
LQUIET=1 run_setup -installer "$setup" -instdata "$(windata "$data")"
check "quiet install exits 0" [ "$status" = 0 ]
check "no error box" [ "$box" = no ]
check "quorvel.exe is the setup file" cmp -s "$program" "$folder/quorvel.exe"
for file in Brushes/brush.qvb Brushes/brush_erase.png Templates/card.xml Templates/thumb_newsletter.png; do
  check "$file byte-equal" cmp -s "$source/$file" "$common/$file"
done
check "rows of size 0 are not written" [ ! -e "$folder/shellmenu.dll" ] && [ ! -e "$common/Templates/banner.xml" ]
check "InstallerPath under HKCU" [ "$(reg_value "HKCU\\$settings" InstallerPath)" = "$winfolder" ]
check "InstallerPath under HKLM" [ "$(reg_value "HKLM\\$settings" InstallerPath)" = "$winfolder" ]
check "InstalledByAdmin 1" [ "$(reg_value "HKCU\\$settings" InstalledByAdmin)" = 1 ]
check "UninstallString" [ "$(reg_value "HKLM\\$entry" UninstallString)" = "\"$winfolder\\quorvel.exe\" -uninstall" ]
check "DisplayName" [ "$(reg_value "HKLM\\$entry" DisplayName)" = "Quorvel Graphic Design Software" ]
check "the project type is registered" reg_exists 'HKLM\Software\Classes\Qib.Quorvel.qvl'
check "which opens with the installed program, not the setup file" \
  [ "$(reg_default 'HKLM\Software\Classes\Qib.Quorvel.qvl\shell\open\command')" = "\"$winfolder\\quorvel.exe\" \"%L\"" ]
# The hand-overs to the maker's other programs: a type nothing opens, a verb on a type another program edits.
handover="\"$winfolder\\quorvel.exe\" -extfind"
check ".7z is given the hand-over class" [ "$(reg_default 'HKCU\Software\Classes\.7z')" = 7zfile ]
check "which opens with the hand-over" \
  [ "$(reg_default 'HKCU\Software\Classes\7zfile\shell\open\command')" = "$handover Parcelio \"%L\"" ]
check "a verb hands videos to the video editor" [ "$(reg_default \
  'HKLM\Software\Classes\SystemFileAssociations\.mp4\Shell\QibEditVideo\command')" = "$handover Tessella \"%L\"" ]
startmenu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
favorites=$(find "$drive/users" -maxdepth 2 -iname favorites -type d | head -1)
check "quick-install shortcuts in the Start menu" [ -e "$startmenu/Qib Software Suite/Lumora Photo Editor.lnk" ]
check "the favourites link" [ -e "$favorites/Qib Software Download Site.lnk" ]

# 2. One changed byte: every file is written again, then status 8.
rm -rf "$common/Templates"
cp "$data" "$out/changed.instdata"
printf '\x5a' | dd of="$out/changed.instdata" bs=1 seek=3 conv=notrunc status=none
LQUIET=1 run_setup -installer "$setup" -instdata "$(windata "$out/changed.instdata")"
check "a changed byte exits 8" [ "$status" = 8 ]
check "with the error box" [ "$box" = yes ]
check "after every file was written" cmp -s "$source/Templates/thumb_newsletter.png" "$common/Templates/thumb_newsletter.png"

# 3. A cut file, 4. no "-instdata".
size=$(stat -c %s "$data")
head -c $((size - 9)) "$data" >"$out/cut.instdata"
LQUIET=1 run_setup -installer "$setup" -instdata "$(windata "$out/cut.instdata")"
check "a cut file exits 8" [ "$status" = 8 ] && [ "$box" = yes ]
LQUIET=1 run_setup -installer "$setup"
check "no -instdata exits 5" [ "$status" = 5 ] && [ "$box" = yes ]

# 5. A second installer while the first shows its wizard.
"$emulator" "$out/quorvelsetup.exe" -installer "$setup" -instdata "$(windata "$data")" >/dev/null 2>&1 &
first=$!
wizard=""
for _ in $(seq 100); do
  wizard=$(xdotool search --name '^Installing Quorvel v 12.00$' 2>/dev/null | head -1 || true)
  [ -n "$wizard" ] && break
  sleep 0.3
done
check "the wizard shows" [ -n "$wizard" ]
run_setup -installer "$setup" -instdata "$(windata "$data")"
check "a second installer exits 2" [ "$status" = 2 ]
check "the resume entry is written while the wizard runs" \
  [ "$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' QuorvelInstall)" = "$setup" ]
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
"$QUORVEL_WINE" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v QuorvelInstall /f >/dev/null 2>&1 || true

# 6. A file handed over to another program of the maker, installed with its stand-in; a key without a row
# starts nothing.
parcelio="$drive/Program Files/Qib Software/Parcelio"
mkdir -p "$parcelio"
cp "$companion" "$parcelio/Parcelio.exe"
"$QUORVEL_WINE" reg add 'HKCU\Software\Qib Software\Parcelio' /f >/dev/null 2>&1
export QUORVEL_TEST_COMPANION_LOG
QUORVEL_TEST_COMPANION_LOG=$(windata "$out")\\companion.log
"$emulator" "$folder/quorvel.exe" -extfind Nobody 'C:\a b.7z' >/dev/null 2>&1 || true
"$emulator" "$folder/quorvel.exe" -extfind Parcelio 'C:\a b.7z' >/dev/null 2>&1 || true
for _ in $(seq 50); do [ -s "$out/companion.log" ] && break; sleep 0.2; done
check "the program starts once with the file quoted" \
  [ "$(tr -d '\r' <"$out/companion.log" 2>/dev/null)" = "\"C:\\Program Files\\Qib Software\\Parcelio\\Parcelio.exe\" \"C:\\a b.7z\"" ]
unset QUORVEL_TEST_COMPANION_LOG

# 7. Quiet uninstall from the copy the first stage makes.
"$emulator" "$folder/quorvel.exe" -uninstall -quiet >/dev/null 2>&1 || true
# The copy's last step lists itself for deletion at restart.
pending=""
for _ in $(seq 200); do
  pending=$("$QUORVEL_WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' || true)
  grep -qi 'qibuninst' <<<"$pending" && break
  sleep 0.3
done
check "the uninstaller copy is listed for deletion at restart" grep -qi 'qibuninst\\uninst.exe' <<<"$pending"
check "the program folder is gone" [ ! -e "$folder" ]
check "the shared data folder is gone" [ ! -e "$common" ]
check "the entry is gone (HKLM)" [ -z "$(reg_value "HKLM\\$entry" UninstallString)" ]
check "the entry is gone (64-bit view)" reg_absent "HKLM\\$entry" /reg:64
check "the project type is gone" reg_absent 'HKLM\Software\Classes\Qib.Quorvel.qvl'
check ".qvl no longer names it" [ "$(reg_default 'HKLM\Software\Classes\.qvl')" != Qib.Quorvel.qvl ]
check "the uninstaller copy ran from an administrators' folder" [ -e "$drive/windows/temp/qibuninst/uninst.exe" ]
check "the settings are gone" [ -z "$(reg_value "HKCU\\$settings" InstallerPath)" ]
check "the hand-over's open command is gone" reg_absent 'HKCU\Software\Classes\7zfile\shell\open'
check "the hand-over verb is gone" reg_absent 'HKLM\Software\Classes\SystemFileAssociations\.mp4\Shell\QibEditVideo'
check "the Start menu's suite folder is gone" [ ! -e "$startmenu/Qib Software Suite" ]
check "the favourites link is gone" [ ! -e "$favorites/Qib Software Download Site.lnk" ]
exit $failed
