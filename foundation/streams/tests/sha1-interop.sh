#!/usr/bin/env bash
# python's hashlib and hmac check the program's SHA-1 and HMAC-SHA1 on a table of generated keys and
# messages (Sha1Interop.WritesDigestTable writes "sha1-table.txt").
# Usage: sha1-interop.sh <emulator> <foundation_tests.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../testsupport/interop-lib.sh"
interop_begin sha1-interop "$1" "$2" python3
interop_write QUORVEL_DIGEST_INTEROP_OUT Sha1Interop.WritesDigestTable
check "sha1 and hmac-sha1 match python" python3 - "$out/sha1-table.txt" <<'PY'
import hashlib, hmac, sys
lines = open(sys.argv[1]).read().split("\n")
rows = [line.split() for line in lines if line]
bad = 0
for key, message, digest, mac in rows:
    key = b"" if key == "-" else bytes.fromhex(key)
    message = b"" if message == "-" else bytes.fromhex(message)
    if hashlib.sha1(message).hexdigest() != digest or hmac.new(key, message, hashlib.sha1).hexdigest() != mac:
        print("mismatch: key %d bytes, message %d bytes" % (len(key), len(message)))
        bad += 1
print("%d rows checked" % len(rows))
sys.exit(1 if bad or len(rows) < 100 else 0)
PY
exit $failed
