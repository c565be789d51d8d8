#!/usr/bin/env bash
# Debian's libpgf reads what the PGF encoder writes: a native reader built on libpgf-dev
# (native/pgf-check.cpp) prints the pixels of the files the test program writes
# (PgfInterop.WritesFilesForLibpgf), which must match the pixels saved, byte for byte.
# Usage: pgf-interop.sh <emulator> <codecs_tests.exe>
set -euo pipefail
emulator=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v g++ >/dev/null && pkg-config --exists libpgf ||
  { echo "pgf-interop: g++ or libpgf-dev is missing (scripts/install-deps.sh installs them)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# shellcheck disable=SC2046 # pkg-config's flags are separate words
g++ -O2 -o "$out/pgf-check" "$here/native/pgf-check.cpp" $(pkg-config --cflags --libs libpgf)
QUORVEL_PGF_INTEROP_OUT="Z:${out//\//\\}" "$emulator" "$program" --gtest_color=no \
  --gtest_filter=PgfInterop.WritesFilesForLibpgf
cd "$out"
failed=0
for name in rgb rgba; do
  if ./pgf-check "$name.pgf" >"$name.read" && cmp "$name.read" "$name.expected"; then
    echo "ok   libpgf reads $name.pgf"
  else
    echo "FAIL libpgf reads $name.pgf"
    failed=1
  fi
done
exit $failed
