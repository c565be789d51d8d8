#!/usr/bin/env bash
# Starts or stops the TLS fake (tls-fake.py) of the network tests: tls-fake.sh start <dir> <cert dir>
# [server.py] returns once it listens (another fake server may be named); tls-fake.sh stop <dir> ends it.
set -euo pipefail
action=$1
dir=$2
mkdir -p "$dir"
stop() {
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
  rm -f "$dir/ports.txt"
}
case "$action" in
  start)
    stop
    rm -rf "$dir/uploads" "$dir/mail" "$dir/bad-signatures"
    python3 "${4:-$(dirname "$0")/tls-fake.py}" "$dir" "$3" > "$dir/log" 2>&1 &
    echo $! > "$dir/pid"
    for _ in $(seq 1 300); do
      [ -f "$dir/ports.txt" ] && exit 0
      sleep 0.1
    done
    echo "tls-fake: no ports after 30 s" >&2
    cat "$dir/log" >&2
    exit 1 ;;
  stop) stop ;;
esac
