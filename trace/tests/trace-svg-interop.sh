#!/usr/bin/env bash
# xmllint reads the SVG that traced shapes are saved as (TraceSvgInterop.WritesTracedShapesForTheInteropCheck):
# well-formed without fetching anything, with a filled path for each of the two shapes.
# Usage: trace-svg-interop.sh <emulator> <trace_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../testsupport/interop-lib.sh"
interop_begin trace-svg-interop "$1" "$2" xmllint
interop_write QUORVEL_TRACE_SVG_INTEROP_OUT TraceSvgInterop.WritesTracedShapesForTheInteropCheck
cd "$out"
check "traced.svg written" test -s traced.svg
check "xmllint traced.svg" xmllint --noout --nonet traced.svg
paths=$(xmllint --xpath 'count(//*[local-name()="path"])' traced.svg 2>/dev/null || echo 0)
check "two paths or more (found $paths)" test "${paths%.*}" -ge 2
exit $failed
