# Shared by the e2e scripts that talk to the sample game server (RunSampleWithGameServer.sh,
# RunLoadWithGameServer.sh), which set `marlin` and `work` first.

# Starts `marlin game-server --port 0` with the key of `deploy` (further arguments go to it),
# stopped when the script exits; sets `server` (its process) and `port` (the one it listens on).
start_game_server() {
  local deploy=$1
  shift
  "$marlin" game-server --port 0 --deploy "$deploy" "$@" >"$work/server.out" 2>"$work/server.err" &
  server=$!
  trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
  for _ in $(seq 1 200); do
    grep -q "listening on" "$work/server.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")
  [ -n "$port" ] || { echo "the game server did not start"; cat "$work/server.err"; exit 1; }
}
