#!/usr/bin/env bash
# `marlin serve` end to end: prints its port, serves a byte range, applies a status rule, refuses
# a bad rule with status 2, and stops on SIGTERM. Usage: serve.sh <marlin> <scratch dir>
set -euo pipefail
marlin=$1
work=$2
rm -rf "$work" && mkdir -p "$work/root/v1"
printf '0123456789abcdef' > "$work/root/v1/a.bin"

if "$marlin" serve --root "$work/root" --status nonsense >/dev/null 2>&1; then
  echo "a malformed --status was accepted"; exit 1
elif [ $? -ne 2 ]; then
  echo "a malformed --status did not exit with 2"; exit 1
fi

"$marlin" serve --root "$work/root" --port 0 --status /v1/a.bin=503x1 > "$work/serve.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 600); do
  port=$(sed -n 's#^listening http://127.0.0.1:\([0-9]*\)/ root .*#\1#p' "$work/serve.log")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "no port printed"; cat "$work/serve.log"; exit 1; }

status=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/v1/a.bin")
[ "$status" = 503 ] || { echo "status rule answered $status"; exit 1; }
body=$(curl -s -f -r 4-7 "http://127.0.0.1:$port/v1/a.bin")
[ "$body" = "4567" ] || { echo "range answered '$body'"; exit 1; }
status=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/../secret")
[ "$status" = 404 ] || { echo "missing file answered $status"; exit 1; }

kill -TERM "$pid"
wait "$pid"
trap - EXIT
grep -q "GET /v1/a.bin 206 range=bytes=4-7" "$work/serve.log" || { echo "request line missing"; cat "$work/serve.log"; exit 1; }
grep -q "stopped (3 requests)" "$work/serve.log" || { echo "no clean stop"; cat "$work/serve.log"; exit 1; }
echo "serve: ok"
