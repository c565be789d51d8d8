#!/usr/bin/env bash
# LibreOffice reads the RTF the rich-text engine writes: the test program writes bold, coloured, Unicode
# and multi-line text (RtfInterop.WritesFilesForTheInteropCheck) with the text each holds, and
# soffice --convert-to txt must give that text back; and LibreOffice's text of an RTF file of another
# program (information group, header, footnote, \uc2) must be what the reader reads of it. Without
# soffice the check is skipped (exit 77).
# Usage: rtf-interop.sh <emulator> <text_tests.exe>
set -euo pipefail
if ! command -v soffice >/dev/null; then
  echo "rtf-interop: soffice is missing (scripts/install-deps.sh installs libreoffice-writer-nogui): skipped"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin rtf-interop "$1" "$2" soffice
interop_write QUORVEL_RTF_INTEROP_OUT RtfInterop.WritesFilesForTheInteropCheck
cd "$out"
# A profile of its own, so that a running LibreOffice or a user profile plays no part.
soffice -env:UserInstallation="file://$out/profile" --headless --convert-to 'txt:Text (encoded):UTF8' \
  --outdir "$out/txt" ./*.rtf >/dev/null 2>&1 || true
# LibreOffice writes a byte-order mark and its own line ends.
normal() { sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1"; }
for name in bold coloured unicode lines outside; do
  check "soffice reads $name.rtf" cmp <(normal "txt/$name.txt") <(normal "$name.expected"; echo)
done
exit $failed
