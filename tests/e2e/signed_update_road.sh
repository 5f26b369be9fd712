#!/usr/bin/env bash
# The signed hot update on the sample game, against `marlin serve` on 127.0.0.1:
#   1. `marlin keygen` makes the key pair (private key mode 0600, never overwritten without --force);
#   2. version 1 and 2 are published with --sign-key into a package that trusts the key; both
#      runs update and keep the record's sequence with the version record;
#   3. the version 1 tree put back on the server (a replayed older record) is refused;
#   4. a record that has expired is refused;
#   5. a file changed on the server where only its SHA-256 can tell is discarded before the move;
#   6. with the good file back, the update goes through.
# Every refusal must leave the data directory byte-identical.
# Usage: signed_update_road.sh MARLIN CONTENT_FOLDER MANIFEST WORK
set -u
MARLIN=$1 CONTENT=$2 MANIFEST=$3 WORK=$4
PLATFORM=Android
PACKAGE_VERSION=1.0
SERVER_TREE="$WORK/server/$PACKAGE_VERSION/$PLATFORM"

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf "$WORK"
mkdir -p "$WORK/server" "$WORK/logs"
PIDS=()
cleanup() { for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT

# serve_root and make_package.
source "$(dirname "$0")/hot_update_helpers.sh"
serve_root "$WORK/server" "$WORK/logs/serve.log"

KEY="$WORK/keys/update-signing-key.pem"

# Publishes a content folder as the next signed version; extra arguments go to marlin publish.
publish() {
    local content=$1 manifest=$2 out=$3
    shift 3
    "$MARLIN" publish --content "$content" --manifest "$manifest" --out "$out" --server "$WORK/server" \
        --package-version "$PACKAGE_VERSION" --res-url "http://127.0.0.1:$PORT/" --sign-key "$KEY" "$@" \
        >"$WORK/logs/publish-$(basename "$out").log" 2>&1 ||
        fail "publish $out: $(cat "$WORK/logs/publish-$(basename "$out").log")"
}

# The installed application (hot_update_helpers.sh), its deploy.json trusting the signing key.
make_signed_package() {
    local dir=$1
    make_package "$dir" "$PORT" --sign-key "$KEY" --trust-sign-key
    grep -q '"updatePublicKey"' "$dir/$PLATFORM/Resources/deploy.json" || fail "packaging: no updatePublicKey in deploy.json"
}

run_client() {
    local name=$1
    shift
    "$MARLIN" run --package "$WORK/package" --data "$WORK/data" --fps 200 --plain "$@" \
        >"$WORK/logs/$name.out" 2>"$WORK/logs/$name.err"
}

expect_in() {
    local file=$1 pattern=$2 label=$3
    grep -q -- "$pattern" "$file" || fail "$label: '$pattern' not in $file:
$(tail -n 40 "$file")"
}

# Every file of the data directory with its SHA-256.
snapshot() { (cd "$WORK/data/$PLATFORM" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

stored_sequence() {
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("updateSequence", ""))' \
        "$WORK/data/$PLATFORM/version.txt"
}
record_sequence() { sed -n 's/^sequence: //p' "$SERVER_TREE/update-record.txt"; }

# A signed run that ends in a refusal: the screen says so, the log says why, nothing changed.
expect_refused() {
    local name=$1 why=$2
    local before
    before=$(snapshot)
    run_client "$name" --frames 400
    expect_in "$WORK/logs/$name.out" "could not be verified" "$name: the update screen"
    expect_in "$WORK/logs/$name.err" "update refused: .*$why" "$name: the log"
    [ "$(snapshot)" = "$before" ] || fail "$name: the data directory changed:
$(diff <(echo "$before") <(snapshot))"
}

good_run() {
    local name=$1
    run_client "$name" --answer 1 --frames 6000 --fail-on-error ||
        fail "$name: status $? $(tail -n 30 "$WORK/logs/$name.err")"
    expect_in "$WORK/logs/$name.err" "update record accepted" "$name"
    expect_in "$WORK/logs/$name.err" "\[Game\] Initialize" "$name"
    [ "$(stored_sequence)" = "$(record_sequence)" ] ||
        fail "$name: stored sequence '$(stored_sequence)', server record $(record_sequence)"
}

step "keygen"
"$MARLIN" keygen --out "$WORK/keys" >"$WORK/logs/keygen.log" 2>&1 || fail "keygen: $(cat "$WORK/logs/keygen.log")"
[ "$(stat -c %a "$KEY")" = 600 ] || fail "keygen: the private key has mode $(stat -c %a "$KEY")"
expect_in "$WORK/logs/keygen.log" '"updatePublicKey": "' "keygen"
original=$(sha256sum <"$KEY")
"$MARLIN" keygen --out "$WORK/keys" >"$WORK/logs/keygen-again.log" 2>&1
status=$?
[ "$status" = 2 ] || fail "a second keygen without --force: status $status"
[ "$(sha256sum <"$KEY")" = "$original" ] || fail "a second keygen replaced the private key"

step "version 1 and 2, signed"
publish "$CONTENT" "$MANIFEST" "$WORK/v1"
make_signed_package "$WORK/package"
good_run first
cp -r "$SERVER_TREE" "$WORK/tree-v1"
rm -rf "$WORK/content2" && cp -r "$CONTENT" "$WORK/content2"
echo "Tips of version 2" >"$WORK/content2/content/ui/login/LoginTips.txt"
publish "$WORK/content2" "$MANIFEST" "$WORK/v2"
good_run second
[ "$(stored_sequence)" -gt 1 ] || fail "second run: sequence $(stored_sequence)"

step "a replayed older record"
mv "$SERVER_TREE" "$WORK/tree-v2"
cp -r "$WORK/tree-v1" "$SERVER_TREE"
expect_refused replayed "older than the installed"
rm -rf "$SERVER_TREE" && mv "$WORK/tree-v2" "$SERVER_TREE"

step "an expired record"
echo "Tips of version 3" >"$WORK/content2/content/ui/login/LoginTips.txt"
publish "$WORK/content2" "$MANIFEST" "$WORK/v3" --expires-at 1000
expect_refused expired "expired"

step "a file changed where only its SHA-256 can tell"
# The tips are padded until the changed bundle ends in a 4- to 7-byte tail, which the list's own
# file digest does not read; flipping its last byte leaves size and digest as listed.
changed=ui/login.bundle
for pad in "" "!" "!!" "!!!" "!!!!" "!!!!!" "!!!!!!" "!!!!!!!"; do
    echo "Tips of version 4$pad" >"$WORK/content2/content/ui/login/LoginTips.txt"
    publish "$WORK/content2" "$MANIFEST" "$WORK/v4"
    [ $(($(stat -c %s "$SERVER_TREE/$changed") % 8)) -ge 4 ] && break
done
[ $(($(stat -c %s "$SERVER_TREE/$changed") % 8)) -ge 4 ] || fail "no padding gave $changed a 4- to 7-byte tail"
cp "$SERVER_TREE/$changed" "$WORK/good-login.bundle"
python3 - "$SERVER_TREE/$changed" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[-1] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY
before_login=$(sha256sum <"$WORK/data/$PLATFORM/$changed")
run_client tampered --answer 1 --frames 800
expect_in "$WORK/logs/tampered.err" "$changed does not match the update record's SHA-256" "tampered"
expect_in "$WORK/logs/tampered.out" "could not be downloaded" "tampered: the update screen"
[ "$(sha256sum <"$WORK/data/$PLATFORM/$changed")" = "$before_login" ] || fail "tampered: $changed was replaced"
find "$WORK/data/$PLATFORM" -name '*.tmp' | grep -q . && fail "tampered: a partial file was left"

step "the good file back: the update goes through"
cp "$WORK/good-login.bundle" "$SERVER_TREE/$changed"
good_run fixed
cmp -s "$WORK/data/$PLATFORM/$changed" "$SERVER_TREE/$changed" || fail "fixed: $changed is not the server's"

echo "signed update road: all steps passed"
