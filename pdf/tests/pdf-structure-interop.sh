#!/usr/bin/env bash
# Files of other producers (Ghostscript, cairo, LibreOffice, and our own PDF save when targets_tests is
# given) and the variants qpdf makes of them (object
# streams, linearised, encrypted with revisions 2 to 6), plus junk before the header, shifted offsets and
# no cross-reference offset at all: the reader's pages, boxes and rotation must equal pdfinfo's, and its
# objects qpdf's (PdfInterop.ListsFilesForPeers lists them).
# Usage: pdf-structure-interop.sh <emulator> <pdf_tests.exe> [targets_tests.exe]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
interop_begin pdf-structure-interop "$1" "$2" qpdf pdfinfo gs soffice /usr/bin/python3
cd "$out"

# Ghostscript: three pages of different sizes, one turned by a pdfmark.
cat >pages.ps <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Helvetica findfont 24 scalefont setfont
72 700 moveto (First page) show showpage
<< /PageSize [842 595] >> setpagedevice
[ /Rotate 90 /PAGE pdfmark
72 500 moveto (Second page) show showpage
<< /PageSize [300 300] >> setpagedevice
[ /CropBox [10 20 290 280] /PAGE pdfmark
20 150 moveto (Third) show showpage
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -dAutoRotatePages=/None -sDEVICE=pdfwrite -sOutputFile=gs.pdf pages.ps

# cairo: pages of their own sizes.
/usr/bin/python3 - <<'PY'
import cairo
s = cairo.PDFSurface("cairo.pdf", 300, 400)
c = cairo.Context(s)
c.set_font_size(20)
for w, h, text in ((300, 400, "one"), (500, 200, "two"), (144, 144, "three")):
    s.set_size(w, h)
    c.move_to(10, 40)
    c.show_text(text)
    c.show_page()
s.finish()
PY

# LibreOffice: a text document of two pages.
{ echo "LibreOffice page one"; printf '\f'; echo "page two"; } >office.txt
for i in $(seq 1 80); do echo "line $i of the text" >>office.txt; done
soffice -env:UserInstallation="file://$out/profile" --headless --convert-to pdf office.txt --outdir "$out" \
  >/dev/null 2>&1 || true
[ -f office.pdf ] || { echo "soffice made no PDF"; failed=1; }

# Our own PDF save: the text scene of the export check, built through the elements and saved by the save
# dispatcher.
if [ -n "${3:-}" ]; then
  mkdir -p ours
  env QUORVEL_EXPORT_INTEROP_OUT="Z:${out//\//\\}\\ours" "$emulator" "$3" --gtest_color=no \
    --gtest_filter=ExportInteropTest.WritesTheScenesForTheOutsideTools >/dev/null 2>&1 || true
  cp ours/text.pdf ours.pdf 2>/dev/null || { echo "targets_tests wrote no PDF"; failed=1; }
fi

# name, password, required permissions, pdfinfo password option
: >manifest.txt
: >expected.txt
add() { # file password permissions [pdfinfo options...]
  local file=$1 password=$2 permissions=$3
  shift 3
  printf '%s\t%s\t%s\n' "$file" "${password:--}" "$permissions" >>manifest.txt
  printf '%s\t%s\n' "$file" "$*" >>expected.txt
}
weak=--allow-weak-crypto
for base in gs cairo office ours; do
  [ -f $base.pdf ] || continue
  add $base.pdf "" 0
  qpdf --object-streams=generate $base.pdf $base-objstm.pdf && add $base-objstm.pdf "" 0
  qpdf --linearize $base.pdf $base-linear.pdf && add $base-linear.pdf "" 0
  qpdf $weak --encrypt "" owner 40 -- $base.pdf $base-r2.pdf && add $base-r2.pdf "" 0
  qpdf $weak --encrypt user owner 128 --use-aes=n -- $base.pdf $base-r3.pdf
  add $base-r3.pdf owner 0 -opw owner
  add $base-r3.pdf user 4 -upw user
  qpdf $weak --encrypt user owner 128 --use-aes=n --print=none -- $base.pdf $base-r3-noprint.pdf
  add $base-r3-noprint.pdf user 4 "!This file is encrypted"
  qpdf $weak --encrypt user owner 128 --use-aes=n --print=none --extract=n -- $base.pdf $base-r3-nocopy.pdf
  add $base-r3-nocopy.pdf user 4 "!Requires owner password to copy contents"
  qpdf --encrypt user owner 128 --use-aes=y -- --object-streams=generate $base.pdf $base-r4.pdf
  add $base-r4.pdf user 0 -upw user
  qpdf --encrypt user owner 128 --use-aes=y --cleartext-metadata -- $base.pdf $base-r4-meta.pdf
  add $base-r4-meta.pdf owner 0 -opw owner
  qpdf --encrypt pässwörd owner 128 --use-aes=y -- $base.pdf $base-r4-latin.pdf
  # pdfinfo takes no such password: the pages are those of the file it came from.
  add $base-r4-latin.pdf pässwörd 0 @$base.pdf --password=pässwörd
  qpdf --encrypt pässwörd owner 256 --force-R5 -- $base.pdf $base-r5.pdf
  add $base-r5.pdf pässwörd 0 -upw pässwörd
  qpdf --encrypt pässwörd owner 256 -- $base.pdf $base-r6.pdf
  add $base-r6.pdf pässwörd 0 -upw pässwörd
  add $base-r6.pdf owner 0 -opw owner
  add $base-r6.pdf wrong 0 "!This file is encrypted"
  # One byte of Perms changed: the right password is refused.
  qpdf --encrypt pässwörd owner 256 -- --object-streams=disable $base.pdf $base-r6-perms.pdf
  /usr/bin/python3 - $base-r6-perms.pdf <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
m = re.search(rb"/Perms\s*<([0-9a-fA-F]{32})>", data)
if m:
    digit = m.group(1)[:1]
    flipped = b"0" if digit != b"0" else b"1"
    data = data[:m.start(1)] + flipped + data[m.start(1) + 1:]
else:
    m = re.search(rb"/Perms\s*\(", data)
    i = m.end()
    data = data[:i] + bytes([data[i] ^ 1 if data[i] not in b"()\\\r\n" else data[i]]) + data[i + 1:]
open(sys.argv[1], "wb").write(data)
PY
  add $base-r6-perms.pdf pässwörd 0 "!This file is encrypted"
  # 300 bytes of junk before the header, offsets from the header; offsets shifted by an inserted
  # comment; no "startxref" at all.
  { head -c 300 /dev/zero | tr '\0' 'j'; echo; cat $base.pdf; } >$base-junk.pdf && add $base-junk.pdf "" 0
  /usr/bin/python3 - $base.pdf <<'PY'
import sys
name = sys.argv[1]
data = open(name, "rb").read()
line = data.index(b"\n") + 1
open(name[:-4] + "-shifted.pdf", "wb").write(data[:line] + b"%shifted by this line\n" + data[line:])
open(name[:-4] + "-noxref.pdf", "wb").write(data.replace(b"startxref", b"startxxxx"))
PY
  add $base-shifted.pdf "" 0
  add $base-noxref.pdf "" 0
done
sed -i 's/$/\r/' manifest.txt

interop_write QUORVEL_PDF_INTEROP_DIR PdfInterop.ListsFilesForPeers | grep -v "^\[ |^Running|^Note|^$" || true

line=0
while IFS=$'\t' read -r file options; do
  line=$((line + 1))
  label="$file ${options%% *}"
  if [[ $options == !* ]]; then
    check "$label refused" /usr/bin/python3 "$here/pdf-interop-compare.py" refused "$line.json" "${options#!}"
    rm -f "$line.json"
    continue
  fi
  read -r -a opts <<<"$options"
  password=""
  [ ${#opts[@]} -ge 2 ] && password=${opts[1]#--password=}
  if [[ $options == @* ]]; then
    pdfinfo -f 1 -l 999 -box "${opts[0]#@}" >"$file.info" 2>/dev/null || true
  else
    pdfinfo -f 1 -l 999 -box "${opts[@]}" "$file" >"$file.info" 2>/dev/null || true
  fi
  qpdf --json=2 --json-key=qpdf ${password:+--password="$password"} "$file" >"$file.qpdf" 2>/dev/null || true
  role=""
  case ${opts[0]:-} in -opw) role=owner ;; -upw) role=user ;; esac
  check "$label" /usr/bin/python3 "$here/pdf-interop-compare.py" pages "$line.json" "$file.info" "$file.qpdf" $role
  rm -f "$line.json"
done <expected.txt
exit $failed
