#!/usr/bin/env bash
# python3 reads the dump a crashed child leaves: the test program's crash test copies its "Quorvel.dmp"
# into the output folder (CrashReportTest.CrashInChildWritesDump), and read-minidump.py, which knows
# nothing of Windows, walks its streams: a normal dump of stacks and modules with an access violation
# inside the test program, and no trace of the secret the child had decrypted.
# Usage: dump-interop.sh <emulator> <shell_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin dump-interop "$1" "$2" python3
interop_write QUORVEL_CRASH_DUMP_OUT CrashReportTest.CrashInChildWritesDump
if [ ! -s "$out/Quorvel.dmp" ]; then
  echo "FAIL the crash test left no dump"
  exit 1
fi
check "python3 reads Quorvel.dmp" \
  python3 "$here/read-minidump.py" "$out/Quorvel.dmp" "$(basename "$program")" "Qv-secret-7731-zebra"
exit $failed
