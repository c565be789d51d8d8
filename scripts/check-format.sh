#!/usr/bin/env bash
# Fails when a C or C++ file of the project drifts from .clang-format; names each file that does.
# scripts/check-format.sh --fix rewrites them in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' '*.hxx')
[ ${#files[@]} -gt 0 ] || exit 0
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
  exit 0
fi
drift=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$drift" ]; then
  echo "check-format: these files drift from .clang-format (scripts/check-format.sh --fix mends them):" >&2
  echo "$drift" | sed 's/^/  /' >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format" >&2
