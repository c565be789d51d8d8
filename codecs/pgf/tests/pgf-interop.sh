#!/usr/bin/env bash
# Debian's libpgf reads what the PGF encoder writes: a native reader built on libpgf-dev
# (native/pgf-check.cpp) prints the pixels of the files the test program writes
# (PgfInterop.WritesFilesForLibpgf), which must match the pixels saved, byte for byte.
# Usage: pgf-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin pgf-interop "$1" "$2" g++ pkg-config
pkg-config --exists libpgf || { echo "pgf-interop: libpgf-dev is missing (scripts/install-deps.sh installs it)"; exit 1; }
# shellcheck disable=SC2046 # pkg-config's flags are separate words
g++ -O2 -o "$out/pgf-check" "$here/native/pgf-check.cpp" $(pkg-config --cflags --libs libpgf)
interop_write QUORVEL_PGF_INTEROP_OUT PgfInterop.WritesFilesForLibpgf
cd "$out"
for name in rgb rgba; do
  if ./pgf-check "$name.pgf" >"$name.read" && cmp "$name.read" "$name.expected"; then
    echo "ok   libpgf reads $name.pgf"
  else
    echo "FAIL libpgf reads $name.pgf"
    failed=1
  fi
done
exit $failed
