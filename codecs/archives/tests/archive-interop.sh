#!/usr/bin/env bash
# Info-ZIP's unzip and Python's zipfile read what the archive tools write: the test program writes an
# archive of two files and an empty archive (ArchiveTools.WritesArchiveForOtherTools), then both tools
# test them and compare the contents.
# Usage: archive-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin archive-interop "$1" "$2" unzip python3
interop_write QUORVEL_ARCHIVE_INTEROP_OUT ArchiveTools.WritesArchiveForOtherTools
check "unzip -t ours.zip" unzip -t "$out/ours.zip"
check "unzip -t empty.zip" sh -c "unzip -t '$out/empty.zip' 2>&1 | grep -q 'zipfile is empty'"
check "entry names" sh -c "python3 -c 'import zipfile,sys; print(*zipfile.ZipFile(sys.argv[1]).namelist())' '$out/ours.zip' | grep -qx 'a-b\\[1\\].txt sub/big.txt'"
check "contents" python3 - "$out/ours.zip" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
assert z.read("a-b[1].txt") == b"bracketed name\n"
assert z.read("sub/big.txt") == b"".join(b"line %d\n" % i for i in range(20000))
assert z.getinfo("sub/big.txt").compress_type == zipfile.ZIP_DEFLATED
PY
exit $failed
