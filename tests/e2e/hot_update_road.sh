#!/usr/bin/env bash
# The whole hot-update road on the sample game, against `marlin serve` on 127.0.0.1:
#   1. publish version 1 to a resource server; a new player's first run downloads the first
#      package with the update screen, starts the scripts and finishes the background download;
#   2. publish version 2 (one file changed, one bundle removed); the second run downloads only
#      the changed bundle and the path table, and deletes the removed bundle;
#   3. a third run downloads nothing;
#   4. a run killed with SIGKILL in the middle of a (throttled) download, then a rerun, ends
#      with a data directory that matches the file list exactly.
# After every run `marlin verify` checks the data directory against the server's file list.
# Usage: hot_update_road.sh MARLIN CONTENT_FOLDER MANIFEST WORK
set -u
MARLIN=$1 CONTENT=$2 MANIFEST=$3 WORK=$4
PLATFORM=Android
PACKAGE_VERSION=1.0

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf "$WORK"
mkdir -p "$WORK/server" "$WORK/logs"
PIDS=()
cleanup() { for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT

# serve_root and make_package.
source "$(dirname "$0")/hot_update_helpers.sh"

# Starts `marlin serve` on a free port with the given fault options; sets PORT.
serve() { serve_root "$WORK/server" "$@"; }

# Publishes a content folder as the next version on the resource server.
publish() {
    local content=$1 manifest=$2 out=$3
    "$MARLIN" publish --content "$content" --manifest "$manifest" --out "$out" --server "$WORK/server" \
        --package-version "$PACKAGE_VERSION" --res-url "http://127.0.0.1:$FAST_PORT/" >"$WORK/logs/publish-$(basename "$out").log" 2>&1 ||
        fail "publish $out: $(cat "$WORK/logs/publish-$(basename "$out").log")"
}

# Runs the client; extra arguments go to marlin run.
run_client() {
    local name=$1 package=$2 data=$3
    shift 3
    "$MARLIN" run --package "$package" --data "$data" --fps 200 --answer 1 --plain "$@" \
        >"$WORK/logs/$name.out" 2>"$WORK/logs/$name.err"
}

# The data directory against the server's list (the packaged list says what the package holds).
# The only difference allowed is the version record the client keeps beside its files: every
# check deletes it as a file the list does not name, and a successful update writes it again.
verify() {
    local data=$1 label=$2 package=${3:-$WORK/package}
    "$MARLIN" verify --data "$data/$PLATFORM" --list "$WORK/server/$PACKAGE_VERSION/$PLATFORM/files.bundle" \
        --package-list "$package/$PLATFORM/files.bundle" >"$WORK/logs/verify-$label.log" 2>&1
    local differing
    differing=$(grep -E '^(download|replace|delete) ' "$WORK/logs/verify-$label.log" | grep -vE '^delete +version\.txt$')
    [ -z "$differing" ] || fail "$label: the data directory differs from the list:
$(cat "$WORK/logs/verify-$label.log")"
    grep -q '^kept: ' "$WORK/logs/verify-$label.log" || fail "$label: verify did not run: $(cat "$WORK/logs/verify-$label.log")"
}

expect_in() {
    local file=$1 pattern=$2 label=$3
    grep -q -- "$pattern" "$file" || fail "$label: '$pattern' not in $file:
$(tail -n 40 "$file")"
}

# Bundle requests the server answered while a run was going (file-list and version requests
# not counted), from the server log lines "GET /<path> <status> ...".
count_bundle_gets() { grep "^GET /$PACKAGE_VERSION/$PLATFORM/" "$1" | grep '\.bundle ' | grep -vc '/files\.bundle ' || true; }

serve "$WORK/logs/serve.log"
FAST_PORT=$PORT

step "version 1: publish and a new player's first run"
publish "$CONTENT" "$MANIFEST" "$WORK/v1"
make_package "$WORK/package" "$FAST_PORT"
run_client first "$WORK/package" "$WORK/data" --frames 6000 --fail-on-error || fail "first run: status $? $(tail -n 30 "$WORK/logs/first.err")"
for pattern in "\[Game\] Initialize" "\[LoginPanel\] Submit pressed" "\[Main\] update end 1" "OnApplicationQuit"; do
    expect_in "$WORK/logs/first.err" "$pattern" "first run"
done
expect_in "$WORK/logs/first.out" "update: " "first run's update screen"
expect_in "$WORK/data/playerprefs.json" '"GuildUpdate"' "first run"
verify "$WORK/data" first

step "version 2: one file changed, one bundle removed"
rm -rf "$WORK/content2" && cp -r "$CONTENT" "$WORK/content2"
echo "Tips of version 2" >"$WORK/content2/content/ui/login/LoginTips.txt"
python3 - "$MANIFEST" "$WORK/manifest2.json" <<'EOF'
import json, sys
manifest = json.load(open(sys.argv[1]))
manifest["bundles"] = [b for b in manifest["bundles"] if b["name"] != "config/game"]
json.dump(manifest, open(sys.argv[2], "w"), indent=2)
EOF
publish "$WORK/content2" "$WORK/manifest2.json" "$WORK/v2"
[ -f "$WORK/data/$PLATFORM/config/game.bundle" ] || fail "version 1 should have left config/game.bundle"
before=$(wc -l <"$WORK/logs/serve.log")
run_client second "$WORK/package" "$WORK/data" --frames 6000 --fail-on-error || fail "second run: status $? $(tail -n 30 "$WORK/logs/second.err")"
tail -n +"$((before + 1))" "$WORK/logs/serve.log" >"$WORK/logs/serve-second.log"
# The changed tips live in ui/login; dropping a bundle changes the path table too.
[ "$(count_bundle_gets "$WORK/logs/serve-second.log")" = 2 ] ||
    fail "second run: expected two bundle downloads, got: $(grep '\.bundle ' "$WORK/logs/serve-second.log")"
expect_in "$WORK/logs/serve-second.log" "/ui/login.bundle " "second run"
expect_in "$WORK/logs/serve-second.log" "/lzma/resconfigs.bundle " "second run"
[ ! -e "$WORK/data/$PLATFORM/config/game.bundle" ] || fail "second run: the removed bundle is still there"
expect_in "$WORK/logs/second.out" "\[1\]" "second run's confirmation box"
verify "$WORK/data" second

step "a third run downloads nothing"
before=$(wc -l <"$WORK/logs/serve.log")
run_client third "$WORK/package" "$WORK/data" --frames 6000 --fail-on-error || fail "third run: status $? $(tail -n 30 "$WORK/logs/third.err")"
tail -n +"$((before + 1))" "$WORK/logs/serve.log" >"$WORK/logs/serve-third.log"
[ "$(count_bundle_gets "$WORK/logs/serve-third.log")" = 0 ] ||
    fail "third run downloaded: $(grep '\.bundle ' "$WORK/logs/serve-third.log")"
expect_in "$WORK/logs/third.err" "\[Game\] Initialize" "third run"
verify "$WORK/data" third

step "SIGKILL in the middle of a download, then a rerun"
serve "$WORK/logs/serve-slow.log" --throttle 300
SLOW_PORT=$PORT
make_package "$WORK/slow-package" "$SLOW_PORT"
"$MARLIN" run --package "$WORK/slow-package" --data "$WORK/killed" --fps 200 --answer 1 --plain --frames 1000000 \
    >"$WORK/logs/killed.out" 2>"$WORK/logs/killed.err" &
victim=$!
killed=no
for _ in $(seq 1 400); do
    if find "$WORK/killed/$PLATFORM" -name '*.tmp' 2>/dev/null | grep -q .; then
        sleep 1  # well into the body: a few hundred bytes at 300 bytes a second
        kill -9 "$victim"
        killed=yes
        break
    fi
    sleep 0.05
done
wait "$victim" 2>/dev/null
[ "$killed" = yes ] || fail "the throttled run never had a partial file to interrupt"
echo "partial files after the kill: $(find "$WORK/killed/$PLATFORM" -name '*.tmp' | wc -l)"
run_client rerun "$WORK/package" "$WORK/killed" --frames 6000 --fail-on-error || fail "rerun: status $? $(tail -n 30 "$WORK/logs/rerun.err")"
expect_in "$WORK/logs/rerun.err" "\[Game\] Initialize" "rerun"
verify "$WORK/killed" rerun "$WORK/package"
find "$WORK/killed/$PLATFORM" -name '*.tmp' | grep -q . && fail "rerun left partial files"

echo "hot update road: all steps passed"
