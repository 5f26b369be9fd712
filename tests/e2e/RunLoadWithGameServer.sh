#!/usr/bin/env bash
# A bounded load run: the sample game server on a free 127.0.0.1 port and `marlin load` with
# the sample bot, 20 players for 3 s; the JSON summary must show every player connected, none
# failed, no errors and round trips counted.
# Usage: RunLoadWithGameServer.sh MARLIN SOURCE_DIR WORK
set -euo pipefail
marlin=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
deploy=$src/samples/settings/deploy.json
source "$(dirname "$0")/game_server_helpers.sh"
start_game_server "$deploy" -q
status=0
"$marlin" load --server "127.0.0.1:$port" --clients 20 --ramp 0.5 --duration 3 --timeout 60 \
  --script "$src/samples/bots/login_bot.lua" --deploy "$deploy" --json "$work/load.json" >"$work/load.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "marlin load exited with $status"; cat "$work/load.out"; exit 1; }
grep -q "^load run: 20 clients" "$work/load.out" || { echo "no summary table"; cat "$work/load.out"; exit 1; }
cmake -DSUMMARY="$work/load.json" -DCLIENTS=20 -P "$src/tests/e2e/CheckLoadSummary.cmake"
