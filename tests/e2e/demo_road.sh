#!/usr/bin/env bash
# `scripts/demo --ci` end to end, checked against what was published:
#   run 1 downloads every version-1 bundle the package lacks, byte for byte;
#   run 2 only the bundles version 2 changed, and the removed bundle is gone;
#   run 3 downloads nothing; every run exchanged messages with the game server, without errors.
# The demo signs its versions, so each start reads the file list in memory, checked against the
# signed record, not through the download queue whose files the summary counts. Then a demo stopped by SIGTERM in the middle of its first run leaves none of its processes.
# Usage: demo_road.sh SOURCE_DIR BUILD_DIR WORK
set -u
SOURCE=$1 BUILD=$2 WORK=$3
PLATFORM=Android

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK"
DEMO_WORK=$WORK/road bash "$SOURCE/scripts/demo" "$BUILD" --ci >"$WORK/demo.out" 2>&1
status=$?
cat "$WORK/demo.out"
[ "$status" = 0 ] || fail "scripts/demo --ci exited with status $status"
road=$WORK/road

figure() { sed -n "s/^ *\"$2\": *\\([0-9][0-9]*\\).*/\\1/p" "$road/logs/run-$1-summary.json" | head -n 1; }
# "name size" of every file of a published platform folder, sorted by name.
listing() { (cd "$1/$PLATFORM" && find . -type f -name '*.bundle' ! -name files.bundle -printf '%P %s\n' | sort); }
bytes_of() { awk '{ total += $2 } END { print total + 0 }'; }

v1=$(listing "$road/v1")
v2=$(listing "$road/v2")
[ -n "$v1" ] && [ -n "$v2" ] || fail "nothing was published"
# The files of `listing` in folder `new` that folder `old` lacks or holds with other bytes.
differing() {
  local listing=$1 new=$2 old=$3 name
  for name in $(printf '%s\n' "$listing" | awk '{ print $1 }'); do
    cmp -s "$new/$PLATFORM/$name" "$old/$PLATFORM/$name" || grep "^$name " <<<"$listing"
  done
}

# Run 1: every bundle of version 1 the package does not hold as it is.
expected1=$(differing "$v1" "$road/v1" "$road/package")
[ "$(figure 1 filesDownloaded)" = "$(printf '%s\n' "$expected1" | wc -l)" ] ||
  fail "run 1 downloaded $(figure 1 filesDownloaded) files, expected: $expected1"
[ "$(figure 1 bytesDownloaded)" = "$(printf '%s\n' "$expected1" | bytes_of)" ] ||
  fail "run 1 downloaded $(figure 1 bytesDownloaded) bytes, expected $(printf '%s\n' "$expected1" | bytes_of)"

# Run 2: the bundles whose bytes differ between the two versions.
changed=$(differing "$v2" "$road/v2" "$road/v1")
[ "$(printf '%s\n' "$changed" | grep -c .)" -ge 1 ] || fail "version 2 changed too little: $changed"
[ "$(figure 2 filesDownloaded)" = "$(printf '%s\n' "$changed" | wc -l)" ] ||
  fail "run 2 downloaded $(figure 2 filesDownloaded) files, expected: $changed"
[ "$(figure 2 bytesDownloaded)" = "$(printf '%s\n' "$changed" | bytes_of)" ] ||
  fail "run 2 downloaded $(figure 2 bytesDownloaded) bytes, expected $(printf '%s\n' "$changed" | bytes_of)"
removed=$(comm -23 <(printf '%s\n' "$v1" | awk '{ print $1 }') <(printf '%s\n' "$v2" | awk '{ print $1 }'))
[ -n "$removed" ] || fail "version 2 removed nothing"
for name in $removed; do
  [ ! -e "$road/data/$PLATFORM/$name" ] || fail "run 2 left the removed $name"
  grep -q "deleted from the data directory: .*$name" "$WORK/demo.out" || fail "the demo did not say $name was deleted"
done

# Run 3: nothing, and every run checked its signed record.
[ "$(figure 3 filesDownloaded)" = 0 ] && [ "$(figure 3 bytesDownloaded)" = 0 ] ||
  fail "run 3 downloaded $(figure 3 filesDownloaded) files, $(figure 3 bytesDownloaded) bytes; expected none"
for n in 1 2 3; do
  grep -q 'update record accepted' "$road/logs/run-$n.log" || fail "run $n did not check a signed record"
done

for n in 1 2 3; do
  [ "$(figure $n errors)" = 0 ] || fail "run $n logged $(figure $n errors) errors"
  # Login, acknowledgement and heartbeats out; the reply, the push and heartbeat answers in.
  [ "$(figure $n messagesSent)" -ge 4 ] && [ "$(figure $n messagesReceived)" -ge 4 ] ||
    fail "run $n exchanged $(figure $n messagesSent)/$(figure $n messagesReceived) messages"
done
[ "$(grep -c 'acknowledged push' "$road/logs/game-server.log")" -ge 3 ] || fail "the game server saw too few acknowledgements"
grep -qE 'the game server: 3 connections, [1-9][0-9]* messages received' "$WORK/demo.out" ||
  fail "the game server's own count of the messages it received is missing or zero"
for pid in $(awk '{ print $1 }' "$road/logs/processes.txt"); do
  kill -0 "$pid" 2>/dev/null && fail "process $pid of the demo is still running"
done

# Stopped in the middle of the first run: every process the demo started is gone.
DEMO_WORK=$WORK/stopped bash "$SOURCE/scripts/demo" "$BUILD" --ci >"$WORK/stopped.out" 2>&1 &
demo=$!
for _ in $(seq 1 600); do
  grep -q ' client (run 1)$' "$WORK/stopped/logs/processes.txt" 2>/dev/null && break
  sleep 0.05
done
grep -q ' client (run 1)$' "$WORK/stopped/logs/processes.txt" || { kill "$demo"; fail "the second demo never started its client"; }
kill -TERM "$demo"
for _ in $(seq 1 600); do kill -0 "$demo" 2>/dev/null || break; sleep 0.05; done
kill -0 "$demo" 2>/dev/null && { kill -9 "$demo"; fail "the demo did not stop on SIGTERM"; }
wait "$demo"
stopped_status=$?
[ "$stopped_status" = 143 ] || fail "a terminated demo exits with 143, got $stopped_status"
grep -q "terminated: stopping every process" "$WORK/stopped.out" || fail "the stopped demo did not say so: $(cat "$WORK/stopped.out")"
grep -q "^Logs: " "$WORK/stopped.out" || fail "the stopped demo did not say where the logs are"
for pid in $(awk '{ print $1 }' "$WORK/stopped/logs/processes.txt"); do
  kill -0 "$pid" 2>/dev/null && fail "process $pid ($(grep "^$pid " "$WORK/stopped/logs/processes.txt")) outlived the stopped demo"
done
echo "demo road: 3 runs with the expected downloads; a stopped demo leaves no process"
