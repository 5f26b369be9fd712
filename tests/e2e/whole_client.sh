#!/usr/bin/env bash
# Whole clients against local servers: a test game made with `marlin new` and the scripts of
# tests/e2e/fixtures/whole-client (what the game does is chosen by the data directory's
# config.txt), its resources on `marlin serve`, its connection to `marlin game-server`, both on
# free 127.0.0.1 ports. Each case is one function below; every process it starts is stopped on
# exit. The package holds the update screen's bundle, the settings and the bundles every
# publish writes (the path tables, the scripts); a new player's first run downloads the rest
# through the update screen.
# Usage: whole_client.sh MARLIN FIXTURES DEVICES WORK CASE
#   CASE: new-version | restart | server-away | sdk-refused | retry-box
set -u
MARLIN=$1 FIXTURES=$2 DEVICES=$3 WORK=$4 CASE=$5
PLATFORM=Android
RUN_TIMEOUT=30   # wall-clock seconds for one client run; a case runs at most two

fail() { echo "FAIL ($CASE): $*" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK/server" "$WORK/logs"
PIDS=()
cleanup() { for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT

# Waits (at most 20 s) until the file holds the pattern; fails with the file's tail otherwise.
wait_for_line() {
    local file=$1 pattern=$2
    for _ in $(seq 1 400); do
        grep -q -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "never saw '$pattern' in $file:
$(tail -n 40 "$file" 2>/dev/null)"
}

# The patterns (Python regular expressions, ^ at line starts) must appear in the file in
# this order.
expect_in_order() {
    local file=$1 problem
    shift
    problem=$(python3 - "$file" "$@" <<'EOF'
import re, sys
text = open(sys.argv[1], errors="replace").read()
at = 0
for pattern in sys.argv[2:]:
    found = re.compile(pattern, re.M).search(text, at)
    if not found:
        print("no match (in order) for: " + pattern)
        sys.exit(1)
    at = found.end()
EOF
) || fail "$problem
--- $file ---
$(tail -n 80 "$file")"
}

reject_in() {
    local file=$1 pattern=$2
    ! grep -qE -- "$pattern" "$file" || fail "'$pattern' must not be in $file:
$(grep -E -- "$pattern" "$file")"
}

# Every error or exception logged must match the allowed pattern (the case's designed errors).
only_designed_errors() {
    local file=$1 allowed=$2 others
    others=$(grep -E '^\[(error|exception)\]|\[Lua error\]' "$file" | grep -vE -- "$allowed")
    [ -z "$others" ] || fail "errors beyond the designed ones in $file:
$others"
}

# Starts `marlin serve` on a free port with the given fault options; sets SERVE_PORT.
start_resource_server() {
    local log=$WORK/logs/serve.log
    "$MARLIN" serve --root "$WORK/server" --port 0 "$@" >"$log" 2>&1 &
    PIDS+=($!)
    wait_for_line "$log" "^listening http://127.0.0.1:"
    SERVE_PORT=$(sed -n 's|^listening http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log" | head -n 1)
}

# Starts `marlin game-server` (on PORT, or a free one); sets GAME_PORT and GAME_SERVER_PID.
start_game_server() {
    local port=${1:-0} log=$WORK/logs/game-server-$(date +%s%N)
    "$MARLIN" game-server --port "$port" --deploy "$WORK/game/settings/deploy.json" --color never \
        >"$log.out" 2>>"$WORK/logs/game-server.err" &
    GAME_SERVER_PID=$!
    PIDS+=($GAME_SERVER_PID)
    wait_for_line "$log.out" "^listening on 127.0.0.1:"
    GAME_PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log.out")
}

stop_game_server() {
    kill "$GAME_SERVER_PID" && wait "$GAME_SERVER_PID" 2>/dev/null
}

# The test game: `marlin new` with the fixture scripts in the script bundle, updates on and a
# game-server key.
# "config/text" (the global resources) is the first package's; "ui/main" follows in the
# background. Extra "key=json" arguments go into the settings.
make_game() {
    "$MARLIN" new -q "$WORK/game" || fail "marlin new"
    cp "$FIXTURES/Game.lua" "$FIXTURES/SocketManager.lua" "$WORK/game/scripts/Logic/"
    python3 - "$WORK/game" "$WORK/package-manifest.json" "$@" <<'EOF' || fail "preparing the game"
import json, random, sys
game, package_manifest = sys.argv[1], sys.argv[2]
manifest = json.load(open(game + "/publish.json"))
manifest["scripts"]["mode"] = "bundle"
manifest["firstPackage"] = ["config/text"]
json.dump(manifest, open(game + "/publish.json", "w"), indent=2)
settings = json.load(open(game + "/settings/gameSetting.txt"))
settings.update(isUpdate=True, luaBundleMode=True)
for pair in sys.argv[3:]:
    key, value = pair.split("=", 1)
    settings[key] = json.loads(value)
json.dump(settings, open(game + "/settings/gameSetting.txt", "w"), indent=2)
# A game-server key of this test's own, shared by the client and `marlin game-server --deploy`.
deploy = json.load(open(game + "/settings/deploy.json"))
deploy["socketKey"] = [random.randint(-2**31, 2**31 - 1) for _ in range(4)]
json.dump(deploy, open(game + "/settings/deploy.json", "w"), indent=2)
# The installed package: the update screen's bundle (the scripts' bundle always comes along).
manifest["bundles"] = [b for b in manifest["bundles"] if b["name"] == "lz4/updatepanel"]
for key in ("global", "firstPackage"):
    manifest.pop(key, None)
json.dump(manifest, open(package_manifest, "w"), indent=2)
EOF
}

# Publishes the game as the resource server's next version.
publish_version() {
    local name=$1
    "$MARLIN" publish --content "$WORK/game" --out "$WORK/$name" --server "$WORK/server" \
        --res-url "http://127.0.0.1:$SERVE_PORT/" >"$WORK/logs/publish-$name.log" 2>&1 ||
        fail "publish $name: $(cat "$WORK/logs/publish-$name.log")"
}

make_package() {
    "$MARLIN" publish --content "$WORK/game" --manifest "$WORK/package-manifest.json" --out "$WORK/package" \
        --res-url "http://127.0.0.1:$SERVE_PORT/" >"$WORK/logs/package.log" 2>&1 ||
        fail "packaging: $(cat "$WORK/logs/package.log")"
}

# The data directory's config.txt: "key=value" pairs, dotted keys nested.
write_config() {
    mkdir -p "$WORK/data/$PLATFORM"
    python3 - "$WORK/data/$PLATFORM/config.txt" "$@" <<'EOF'
import json, sys
config = {}
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    group, name = key.split(".", 1)
    config.setdefault(group, {})[name] = value
json.dump(config, open(sys.argv[1], "w"), indent=2)
EOF
}

# One client run in the foreground; its output (log and update screen) in logs/NAME.log.
# Extra arguments go to marlin run (--fail-on-error where the case has no designed error).
run_client() {
    local name=$1
    shift
    "$MARLIN" run --package "$WORK/package" --data "$WORK/data" --fps 200 --answer 1 --plain --color never \
        --timeout "$RUN_TIMEOUT" "$@" >"$WORK/logs/$name.log" 2>&1
    local status=$?
    [ "$status" = 0 ] || fail "run $name: exit status $status:
$(tail -n 60 "$WORK/logs/$name.log")"
}

# The resource version the client recorded in its data directory.
recorded_version() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$WORK/data/$PLATFORM/version.txt" 2>/dev/null
}

# Lines of the resource server's log added since line `from`.
server_log_since() { tail -n +"$(($1 + 1))" "$WORK/logs/serve.log"; }

# A new version published between two runs: the first run installs the first version, the
# second downloads the changed scripts' bundle and runs the new scripts.
case_new_version() {
    make_game
    start_resource_server
    publish_version v1
    make_package
    write_config test.quitWhen=started
    run_client first --fail-on-error
    expect_in_order "$WORK/logs/first.log" "\[Game\] Initialize: start 1, scripts of the first version" "quitting: started"
    [ "$(recorded_version)" = 1.0.0 ] || fail "the first run recorded version '$(recorded_version)', not 1.0.0"

    sed -i 's/^local SCRIPT_VERSION = "first"$/local SCRIPT_VERSION = "second"/' "$WORK/game/scripts/Logic/Game.lua"
    grep -q '"second"' "$WORK/game/scripts/Logic/Game.lua" || fail "the fixture's version line was not found"
    publish_version v2
    grep -q "resource version 1.0.1" "$WORK/logs/publish-v2.log" || fail "v2 was not published as 1.0.1: $(cat "$WORK/logs/publish-v2.log")"
    local before
    before=$(wc -l <"$WORK/logs/serve.log")
    run_client second --fail-on-error
    expect_in_order "$WORK/logs/second.log" "Version:1.0.1,loadVersion:1.0.0" "^update: .*%" \
        "\[Game\] Initialize: start 2, scripts of the second version" "quitting: started"
    reject_in "$WORK/logs/second.log" "scripts of the first version"
    server_log_since "$before" | grep -q "^GET /1.0/$PLATFORM/lua/scripts.bundle 200" ||
        fail "the second run did not download the scripts' bundle: $(server_log_since "$before")"
    [ "$(recorded_version)" = 1.0.1 ] || fail "the second run recorded version '$(recorded_version)', not 1.0.1"
    echo "whole client new-version: the second run updated from 1.0.0 to 1.0.1 and ran the new scripts"
}

# App.ReStart once the game server answers: the update screen runs again, the scripts start in
# a fresh state (the first start's global is gone) and connect again; the first connection is
# closed by the restart.
case_restart() {
    make_game
    start_resource_server
    start_game_server
    publish_version v1
    make_package
    write_config net.ip=127.0.0.1 "net.port=$GAME_PORT" test.restart=online test.quitWhen=online
    run_client restart --fail-on-error
    expect_in_order "$WORK/logs/restart.log" \
        "\[Game\] Initialize: start 1" "\[Game\] a fresh script state" "connected to 127.0.0.1:$GAME_PORT" \
        "\[Game\] online in start 1" "\[Game\] restarting" "\[NetworkManager\] Reset" "\[UpdateManager\] StartUp" "^update: " \
        "ResUpdate=====>InitDownLoadURL" \
        "\[Main\] scripts started" "\[Game\] Initialize: start 2" "\[Game\] a fresh script state" \
        "connected to 127.0.0.1:$GAME_PORT" "\[Game\] online in start 2" "quitting: online"
    reject_in "$WORK/logs/restart.log" "is still here|state: disconnected"
    [ "$(grep -c "connection accepted" "$WORK/logs/game-server.err")" = 2 ] ||
        fail "the game server did not see exactly two connections: $(cat "$WORK/logs/game-server.err")"
    # The restart closed the first connection before the second was made.
    expect_in_order "$WORK/logs/game-server.err" "connection accepted" "connection closed by the client" \
        "connection accepted"
    echo "whole client restart: the update screen again, a fresh script state, the socket connected again"
}

# The game server goes away mid-session and comes back on the same port: the scripts hear the
# loss and the failed reconnects, and the reconnect works once it is back.
case_server_away() {
    make_game
    start_resource_server
    start_game_server
    local port=$GAME_PORT
    publish_version v1
    make_package
    write_config net.ip=127.0.0.1 "net.port=$port" "test.quitWhen=back online"
    local log=$WORK/logs/away.log
    "$MARLIN" run --package "$WORK/package" --data "$WORK/data" --fps 200 --answer 1 --plain --color never \
        --timeout "$RUN_TIMEOUT" --fail-on-error >"$log" 2>&1 &
    local client=$!
    PIDS+=($client)
    wait_for_line "$log" "\[Game\] online in start 1"
    stop_game_server
    wait_for_line "$log" "\[SocketManager\] state: disconnected"
    wait_for_line "$log" "\[SocketManager\] state: reconnect failed"
    start_game_server "$port"
    wait "$client"
    local status=$?
    [ "$status" = 0 ] || fail "the client ended with status $status: $(tail -n 60 "$log")"
    expect_in_order "$log" "\[Game\] online in start 1" "\[SocketManager\] state: disconnected" \
        "\[SocketManager\] state: reconnect failed" "\[SocketManager\] state: reconnected after [0-9]+ tries" \
        "\[SocketManager\] heartbeat answered" "\[Game\] back online in start 1" "quitting: back online"
    # The first connect had succeeded: its time limit running out later is no connect failure.
    reject_in "$log" "state: connect failed"
    echo "whole client server-away: the loss and the failed reconnects reached the scripts; the reconnect worked"
}

# The SDK refuses the login: the scripts see the refusal with its code and message, ask once
# more, see it again and stay logged out.
case_sdk_refused() {
    make_game isSDKLogin=true
    start_resource_server
    publish_version v1
    make_package
    write_config test.sdkLogin=on test.quitWhen=sdk
    run_client sdk --device "$DEVICES/login-fails.json"
    expect_in_order "$WORK/logs/sdk.log" "Helper : InitCallback - data: \{\"code\":0\}" "\[Game\] Initialize: start 1" "\[Game\] SDK ready: true" \
        "\[Game\] SDK login refused \(1\): code 1, account suspended" \
        "\[Game\] SDK login refused \(2\): code 1, account suspended" \
        "quitting: the SDK refused the login twice"
    reject_in "$WORK/logs/sdk.log" "SDK login succeeded"
    # Without a log server the start-up analytics cannot be delivered.
    only_designed_errors "$WORK/logs/sdk.log" "^\[error\] url::http://127.0.0.1:[0-9]+/log\?.* HttpGet Error:"
    echo "whole client sdk-refused: the scripts saw the refused login, twice"
}

# The resource server drops a first-package bundle mid-body on the first four requests (the
# downloader's attempt and its three resumed retries): the update screen's retry box comes,
# --answer presses Retry, and the update then completes. (The new check removes the partial
# file, as it removes every file the list does not name, so the retry fetches the whole file.)
case_retry_box() {
    make_game
    local bundle=/1.0/$PLATFORM/config/text.bundle
    start_resource_server --drop-after 64 --fault-path "$bundle" --fault-times 4
    publish_version v1
    make_package
    write_config test.quitWhen=started
    run_client retry
    expect_in_order "$WORK/logs/retry.log" "download failed config/text.bundle: read bytes exception" "^update: Some files failed. Retry\?" \
        "^update: pressing \[1\] Retry" "^update: Checking the files" "\[Game\] Initialize: start 1" "quitting: started"
    only_designed_errors "$WORK/logs/retry.log" "^\[error\] load fail=+config/text.bundle$"
    local requests
    requests=$(grep "^GET $bundle " "$WORK/logs/serve.log" | cut -d' ' -f3- | tr '\n' ';')
    [ "$requests" = "200;206 range=bytes=64-;206 range=bytes=128-;206 range=bytes=192-;200;" ] ||
        fail "expected four cut-off requests, then one whole one after the retry; the server saw: $requests"
    cmp -s "$WORK/data/$PLATFORM/config/text.bundle" "$WORK/server$bundle" ||
        fail "the retried bundle differs from the server's"
    ! find "$WORK/data" -name '*.tmp' | grep -q . || fail "partial files left: $(find "$WORK/data" -name '*.tmp')"
    [ "$(recorded_version)" = 1.0.0 ] || fail "the update did not complete: version '$(recorded_version)'"
    echo "whole client retry-box: the retry box answered, the update then completed"
}

case $CASE in
    new-version) case_new_version ;;
    restart) case_restart ;;
    server-away) case_server_away ;;
    sdk-refused) case_sdk_refused ;;
    retry-box) case_retry_box ;;
    *) fail "unknown case" ;;
esac
