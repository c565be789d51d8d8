#!/usr/bin/env bash
# Starts the loopback fake of the network tests with fresh test certificates, times curl on it (200 MB
# down over HTTP and over TLS, 100 MB up with -T), then runs net_transfer_bench.exe with those figures.
# Usage: bench/net-transfer-bench.sh   (after scripts/build.sh x64 net_transfer_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'bash "$root/testsupport/tls-fake.sh" stop "$work/fake"; rm -rf "$work"' EXIT
bash "$root/testsupport/make-test-certs.sh" "$work/certs"
bash "$root/testsupport/tls-fake.sh" start "$work/fake" "$work/certs"
plain=$(awk '$1 == "plain" { print $2 }' "$work/fake/ports.txt")
good=$(awk '$1 == "good" { print $2 }' "$work/fake/ports.txt")
head -c $((100 * 1024 * 1024)) /dev/urandom > "$work/upload.bin"
n=$((200 * 1024 * 1024))
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
http_ms=$(ms curl -sS -o "$work/curl.bin" "http://127.0.0.1:$plain/file?n=$n")
tls_ms=$(ms curl -sS --cacert "$work/certs/ca.pem" -o "$work/curl.bin" "https://localhost:$good/file?n=$n")
upload_ms=$(ms curl -sS -T "$work/upload.bin" -o /dev/null "http://127.0.0.1:$plain/upload")
rm -f "$work/curl.bin"
QUORVEL_TLS_FAKE=$work "$root/scripts/wine-exec.sh" "$root/build/x64/bench/net_transfer_bench.exe" \
  --curl-http-ms="$http_ms" --curl-tls-ms="$tls_ms" --curl-upload-ms="$upload_ms"
