#!/usr/bin/env bash
# Runs a rich-text benchmark beside Pango: ours once to write its markup (<program>.markup), Pango natively,
# ours again with Pango's figures (Debian's python3, which has python3-gi).
# Usage: bench/rich-text-bench.sh [program] (from the source tree, after building the program; rich_text_bench
# by default, text_edit_keystroke_bench for a keystroke into a text box).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-rich_text_bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/$program.exe" >/dev/null
# Pango's lines are shown as they come and kept in a file: a tee to /dev/stderr would truncate a log file
# that stderr is redirected to.
/usr/bin/python3 "$root/bench/rich_text_pango.py" "$program.markup" | tee "$work/pango.txt" >&2
options=$(tail -1 "$work/pango.txt")
# shellcheck disable=SC2086
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/$program.exe" $options
