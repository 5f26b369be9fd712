#!/bin/bash
# Ctrl-C and SIGTERM end `marlin run` with a proper quit: OnApplicationQuit once, the tear-down,
# the summary, status 128 + the signal. A second signal during a slow quit ends it at once.
# Usage: signal_quit.sh MARLIN FIXTURES WORK INT|TERM|TWICE
set -u
marlin=$1 fixtures=$2 work=$3 mode=$4
rm -rf "$work" && mkdir -p "$work"
"$marlin" new -q "$work/game" || exit 1
cp "$fixtures/EndlessGame.lua" "$work/game/scripts/Logic/Game.lua"
[ "$mode" = TWICE ] && cp "$fixtures/SlowQuitMain.lua" "$work/game/scripts/Main.lua"
"$marlin" publish -q --content "$work/game" --out "$work/package" || exit 1
log=$work/run.log
"$marlin" run --package "$work/package" --data "$work/data" --timeout 60 --color never >"$log" 2>&1 &
pid=$!

wait_for() {  # a line in the log, for at most 20 s
    for _ in $(seq 200); do
        grep -q "$1" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "never saw '$1'"; cat "$log"; kill -KILL "$pid" 2>/dev/null; exit 1
}

fail() { echo "$1"; cat "$log"; exit 1; }

wait_for "\[Game\] Initialize"
case $mode in
    INT) kill -INT "$pid"; expected=130 name=SIGINT ;;
    TERM) kill -TERM "$pid"; expected=143 name=SIGTERM ;;
    TWICE) kill -INT "$pid"; wait_for "quitting slowly"; kill -INT "$pid"; expected=130 name= ;;
esac
wait "$pid"
status=$?
[ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
if [ "$mode" = TWICE ]; then
    grep -q "second signal, ending at once" "$log" || fail "no word of the second signal"
    exit 0
fi
[ "$(grep -c 'OnApplicationQuit' "$log")" -eq 1 ] || fail "OnApplicationQuit did not run exactly once"
grep -q "stopped: signal ($name)" "$log" || fail "no summary naming the signal"
grep -q "was destroy" "$log" || fail "the tear-down did not run"
echo "quit properly on $name"
