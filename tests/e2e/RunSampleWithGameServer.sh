#!/usr/bin/env bash
# The sample's whole network flow: the sample game server on a free 127.0.0.1 port, the client
# pointed at it through config.txt; the client connects, logs in, takes and acknowledges the
# pushed notice, keeps the heartbeat, and the server saw the acknowledgement.
# Usage: RunSampleWithGameServer.sh MARLIN PACKAGE WORK
set -euo pipefail
marlin=$1 package=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data/Android"
source "$(dirname "$0")/game_server_helpers.sh"
start_game_server "$package/Android/Resources/deploy.json"
printf '{"net": {"ip": "127.0.0.1", "port": "%s"}}' "$port" >"$work/data/Android/config.txt"
"$marlin" run --package "$package" --data "$work/data" --frames 4000 --fps 200 --fail-on-error >"$work/client.log" 2>&1
for line in "state: connected to 127.0.0.1:$port" "login reply: welcome player-one" "pushed: the server says hello" \
            "logged in; the heartbeat keeps the connection" "login complete"; do
  grep -qF "$line" "$work/client.log" || { echo "missing in the client's log: $line"; cat "$work/client.log"; exit 1; }
done
grep -q "acknowledged push 1" "$work/server.err" || { echo "the server saw no acknowledgement"; cat "$work/server.err"; exit 1; }
echo "sample network flow: connected, logged in, push acknowledged, heartbeat kept"
