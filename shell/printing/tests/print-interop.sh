#!/usr/bin/env bash
# Ghostscript renders the PostScript that a whole print job wrote through Wine's PostScript driver
# (PrintToFile.PrintsToPostScriptFile): the page must show the job's red square at its centre on white.
# Usage: print-interop.sh <emulator> <shell_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin print-interop "$1" "$2" gs python3
interop_write QUORVEL_PRINT_OUT PrintToFile.PrintsToPostScriptFile
if [ ! -s "$out/page.ps" ]; then
  echo "FAIL the print test left no PostScript file"
  exit 1
fi
check "gs renders page.ps" \
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r36 -sOutputFile="$out/page.png" "$out/page.ps"
check "red square at the page centre, white corners" python3 "$here/check-page.py" "$out/page.png"
exit $failed
