#!/usr/bin/env bash
# Runs the keystroke benchmark of the text edit tool beside Pango: ours once to write the markup, Pango
# natively, ours again with Pango's figures (Debian's python3, which has python3-gi).
# Usage: bench/text-edit-bench.sh (from the source tree, after building text_edit_keystroke_bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/text_edit_keystroke_bench.exe" >/dev/null
options=$(/usr/bin/python3 "$root/bench/rich_text_pango.py" text_edit_keystroke_bench.markup | tee /dev/stderr | tail -1)
# shellcheck disable=SC2086
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/text_edit_keystroke_bench.exe" $options
