#!/usr/bin/env bash
# The sample's reports to a log server: a request recorder on a free 127.0.0.1 port named in a
# copy of the sample package (deploy.json's logServerHost and logServerPort, the version
# record's logUrl), the test-player device, and config.txt asking the sample to log an error
# once logged in. The recorder must see the two analytics steps (the start-up's "2", the SDK's
# "3" after the login) and exactly one error upload carrying the record's fields.
# Usage: RunSampleWithLogServer.sh MARLIN RECORDER PACKAGE DEVICE WORK
set -euo pipefail
marlin=$1 recorder=$2 package=$3 device=$4 work=$5
fail() { echo "$1"; for f in "$work"/*.txt "$work"/*.log "$work"/*.err; do echo "--- $f"; cat "$f"; done; exit 1; }
rm -rf "$work" && mkdir -p "$work/data/Android"
"$recorder" 60 >"$work/requests.txt" 2>"$work/recorder.err" &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do
  grep -q "listening on" "$work/requests.txt" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/requests.txt")
[ -n "$port" ] || fail "the request recorder did not start"

cp -r "$package" "$work/package"
resources=$work/package/Android/Resources
sed -i "0,/{/s//{\"logServerHost\": \"127.0.0.1\", \"logServerPort\": $port,/" "$resources/deploy.json"
grep -q "\"logServerPort\": $port," "$resources/deploy.json" || fail "deploy.json was not pointed at the recorder"
sed -i "s#\"logUrl\": \"[^\"]*\"#\"logUrl\": \"http://127.0.0.1:$port/err\"#" "$resources/version.txt"
grep -q "\"logUrl\": \"http://127.0.0.1:$port/err\"" "$resources/version.txt" || fail "version.txt has no logUrl to point"
# The upload carries the packaged record's version, whatever the publisher numbered it.
version=$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$resources/version.txt" | head -n 1)
[ -n "$version" ] || fail "version.txt names no version"
printf '{"test": {"errorAfterLogin": "a deliberate error after login"}}' >"$work/data/Android/config.txt"

started=$(date +%s%3N)
status=0
"$marlin" run --package "$work/package" --data "$work/data" --frames 600 --fps 200 --timeout 60 \
  --device "$device" >"$work/client.log" 2>&1 || status=$?
ended=$(date +%s%3N)
[ "$status" -eq 0 ] || fail "marlin run ended with status $status"
grep -q "SDK login succeeded as test-player" "$work/client.log" || fail "the sample did not log in"
grep -q "a deliberate error after login" "$work/client.log" || fail "the sample logged no error after login"

for step in 2 3; do
  grep -qxF "GET /log?param0=sample-device-0001&param1=sample&param2=$step" "$work/requests.txt" ||
    fail "analytics step $step did not arrive"
done
uploads=$(grep -c '^POST ' "$work/requests.txt" || true)
[ "$uploads" -eq 1 ] || fail "expected one error upload, the recorder saw $uploads"
upload=$(grep '^POST ' "$work/requests.txt")
[[ $upload == "POST /err {"* ]] || fail "the error upload did not go to the version record's logUrl"
for field in '"uid":"test-player"' '"channelId":"sample"' '"logType":"0"' \
             '"log":"a deliberate error after login\r\n' "\"version\":\"$version\""; do
  grep -qF -- "$field" <<<"$upload" || fail "the upload lacks $field"
done
grep -qE '"deviceModel":"[^"]+"' <<<"$upload" || fail "the upload has no device model"
when=$(sed -n 's/.*"dateTime":"\([0-9]*\)".*/\1/p' <<<"$upload")
[ -n "$when" ] && [ "$when" -ge "$started" ] && [ "$when" -le "$ended" ] ||
  fail "the upload's dateTime '$when' is not Unix milliseconds within the run ($started..$ended)"
echo "sample log server: analytics steps 2 and 3, one error upload after login with its fields"
