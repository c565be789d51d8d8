#!/usr/bin/env bash
# Build step: runs the shader compiler under Wine. No display is needed; every stream of Wine goes
# to a log file so that its server never holds the build tool's pipes open.
# Usage: CompileShaders.sh <compiler exe> <shader list> <output folder> <resource script>
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
log="$3/compile.log"
mkdir -p "$3"
rm -f "$4"
unset DISPLAY
if "$root/scripts/wine-exec.sh" "$1" "$2" "$3" "$4" </dev/null >"$log" 2>&1 && [ -f "$4" ]; then
  exit 0
fi
grep -v '^wine: ' "$log" >&2 || true
echo "shader compilation failed (log: $log)" >&2
rm -f "$4"
exit 1
