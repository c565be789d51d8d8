#!/usr/bin/env bash
# Starts the loopback fake of the network tests with fresh test certificates, times swaks sending a
# message with a 10 MB attachment to its SMTP listener (STARTTLS, AUTH LOGIN), then runs
# smtp_send_bench.exe, which sends the same message to the same listener, with that figure.
# Usage: bench/smtp-send-bench.sh   (after scripts/build.sh x64 smtp_send_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v swaks >/dev/null || { echo "smtp-send-bench: swaks is missing (scripts/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'bash "$root/testsupport/tls-fake.sh" stop "$work/fake"; rm -rf "$work"' EXIT
bash "$root/testsupport/make-test-certs.sh" "$work/certs"
bash "$root/testsupport/tls-fake.sh" start "$work/fake" "$work/certs"
smtp=$(awk '$1 == "smtp" { print $2 }' "$work/fake/ports.txt")
head -c $((10 * 1024 * 1024)) /dev/urandom > "$work/attachment.bin"
# shellcheck source=bench-lib.sh
. "$root/bench/bench-lib.sh"
swaks_ms=$(ms swaks --server 127.0.0.1 --port "$smtp" --tls --tls-verify --tls-ca-path "$work/certs/ca.pem" \
  --tls-sni localhost --auth LOGIN --auth-user user --auth-password secret --from me@example.com \
  --to swaks@example.org --header "Subject: Bench" --body "Ten megabytes attached." \
  --attach @"$work/attachment.bin" --silent 2)
[ -s "$work/fake/mail/swaks@example.org/attachment-0" ] || { echo "smtp-send-bench: swaks' message did not arrive"; exit 1; }
QUORVEL_TLS_FAKE=$work "$root/scripts/wine-exec.sh" "$root/build/x64/bench/smtp_send_bench.exe" --swaks-ms="$swaks_ms"
cmp -s "$work/attachment.bin" "$work/fake/mail/bench@example.org/attachment-0" ||
  { echo "smtp-send-bench: the attachment the fake received differs from the file"; exit 1; }
