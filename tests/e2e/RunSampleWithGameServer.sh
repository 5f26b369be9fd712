#!/usr/bin/env bash
# The sample's whole network flow: the sample game server on a free 127.0.0.1 port, the client
# pointed at it through config.txt; the client connects, logs in, takes and acknowledges the
# pushed notice, keeps the heartbeat, and the server saw the acknowledgement.
# Usage: RunSampleWithGameServer.sh MARLIN PACKAGE WORK
set -euo pipefail
marlin=$1 package=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data/Android"
"$marlin" game-server --port 0 --deploy "$package/Android/Resources/deploy.json" >"$work/server.out" 2>"$work/server.err" &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do
  grep -q "listening on" "$work/server.out" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")
[ -n "$port" ] || { echo "the game server did not start"; cat "$work/server.err"; exit 1; }
printf '{"net": {"ip": "127.0.0.1", "port": "%s"}}' "$port" >"$work/data/Android/config.txt"
"$marlin" run --package "$package" --data "$work/data" --frames 4000 --fps 200 --fail-on-error >"$work/client.log" 2>&1
for line in "state: connected to 127.0.0.1:$port" "login reply: welcome player-one" "pushed: the server says hello" \
            "logged in; the heartbeat keeps the connection" "login complete"; do
  grep -qF "$line" "$work/client.log" || { echo "missing in the client's log: $line"; cat "$work/client.log"; exit 1; }
done
grep -q "acknowledged push 1" "$work/server.err" || { echo "the server saw no acknowledgement"; cat "$work/server.err"; exit 1; }
echo "sample network flow: connected, logged in, push acknowledged, heartbeat kept"
