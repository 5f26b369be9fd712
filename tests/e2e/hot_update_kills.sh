#!/usr/bin/env bash
# The hot update survives SIGKILL at any moment. The sample's version 2 is published to a
# throttled `marlin serve`; the client is started on a data directory that is either empty (a
# new player: list fetch, first package, moves, version write, background download) or holds a
# complete version 1 (an old player replacing files), and killed with SIGKILL after a
# pseudo-random delay drawn over the whole length of such an update. After every kill:
#   - no file at its final name has a digest that is neither the new one nor, for a file not
#     replaced yet, the old one (`marlin verify` against both lists);
#   - every record at the top of the data directory (preferences, "version.txt", any other file
#     that is not a bundle or a partial file) parses; "version.txt" is exactly the old or a new
#     record, the others hold only keys and value types that the start and finished states have;
#   - a rerun against a fast server converges to the published state (`marlin verify --full`,
#     reading every file, so a digest cache the rerun trusted wrongly shows as a difference);
#   - the digest cache, when there is one, is whole (its CRC-32 line).
# The seed is printed; MARLIN_KILL_SEED repeats a run, MARLIN_KILL_ROUNDS changes the count.
# Usage: hot_update_kills.sh MARLIN CONTENT_FOLDER MANIFEST WORK
set -u
MARLIN=$1 CONTENT=$2 MANIFEST=$3 WORK=$4
PLATFORM=Android
PACKAGE_VERSION=1.0
ROUNDS=${MARLIN_KILL_ROUNDS:-50}
SEED=${MARLIN_KILL_SEED:-$(( $(date +%s%N) / 1000 % 1000000 ))}
THROTTLE=20000  # bytes per second per response: the update lasts a second or two
RUN_LIMIT=60    # wall-clock seconds for any one client run

fail() { echo "FAIL: $*" >&2; echo "seed: $SEED (MARLIN_KILL_SEED=$SEED repeats this run)" >&2; exit 1; }
step() { echo "== $*"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

rm -rf "$WORK"
mkdir -p "$WORK/logs"
PIDS=()
cleanup() { for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT

echo "seed: $SEED (MARLIN_KILL_SEED=$SEED repeats this run), rounds: $ROUNDS"
RANDOM=$SEED

# serve_root and make_package.
source "$(dirname "$0")/hot_update_helpers.sh"

# Publishes a content folder and manifest onto a server root.
publish() {
    local content=$1 manifest=$2 server=$3 port=$4 out=$5
    "$MARLIN" publish --content "$content" --manifest "$manifest" --out "$out" --server "$server" \
        --package-version "$PACKAGE_VERSION" --res-url "http://127.0.0.1:$port/" >"$WORK/logs/publish-$(basename "$out").log" 2>&1 ||
        fail "publish $out: $(cat "$WORK/logs/publish-$(basename "$out").log")"
}

# A whole client run on the virtual clock (the waits are the network's); extra arguments go to
# marlin run.
run_client() {
    local name=$1 package=$2 data=$3
    shift 3
    "$MARLIN" run --package "$package" --data "$data" --fast --frames 5000000 --timeout "$RUN_LIMIT" --answer 1 --plain "$@" \
        >"$WORK/logs/$name.out" 2>"$WORK/logs/$name.err"
}

# `marlin verify --full` of a data directory against a server's list; the report goes to `log`.
# Every file is read: the digest cache is neither trusted nor touched, so a cache that misled the
# client's rerun shows as a difference.
verify_into() {
    local data=$1 server=$2 log=$3
    "$MARLIN" verify --full --data "$data/$PLATFORM" --list "$server/$PACKAGE_VERSION/$PLATFORM/files.bundle" \
        --package-list "$WORK/package-fast/$PLATFORM/files.bundle" >"$log" 2>&1
    grep -q '^kept: ' "$log" || fail "verify did not run on $data: $(cat "$log")"
}

# The data directory is exactly the published state of `server`, with no partial file left.
expect_converged() {
    local data=$1 server=$2 label=$3
    verify_into "$data" "$server" "$WORK/logs/verify-$label.log"
    grep -qE '^(download|replace|delete) ' "$WORK/logs/verify-$label.log" &&
        fail "$label: the data directory differs from the published list:
$(cat "$WORK/logs/verify-$label.log")"
    find "$data" -name '*.tmp*' | grep -q . && fail "$label: partial or temporary files left: $(find "$data" -name '*.tmp*')"
    grep -q '"GuildUpdate": *1' "$data/playerprefs.json" || fail "$label: the player is not marked as having everything"
}

# Files at their final names with a digest that is neither the new one nor, for a file the
# new list would replace, the old version's (kept by the old list); printed, status 1 if any.
wrong_files() {
    local data=$1 start=$2 label=$3
    [ -d "$data/$PLATFORM" ] || return 0  # killed before anything was written
    verify_into "$data" "$WORK/server-v2" "$WORK/logs/verify-$label-new.log"
    local name wrong=""
    for name in $(sed -n 's/^replace  *//p' "$WORK/logs/verify-$label-new.log"); do
        if [ "$start" = v1 ]; then
            verify_into "$data" "$WORK/server-v1" "$WORK/logs/verify-$label-old.log"
            grep -qE "^keep +$name\$" "$WORK/logs/verify-$label-old.log" && continue
        fi
        wrong+=" $name"
    done
    [ -z "$wrong" ] && return 0
    echo "$wrong"
    return 1
}

# Every record parses. The version record, written once per update, is exactly an old or a new
# one. A record written many times in a run (the preferences change as the game plays) cannot be
# told from a mix by its values, so it must parse, with only keys and value types the start and
# finished states have: a torn write would not parse.
cat >"$WORK/records.py" <<'EOF'
import json, os, sys, zlib

WRITTEN_ONCE = {os.path.join("Android", "version.txt")}

def records(root):
    found = {}
    for sub in ("", "Android"):
        folder = os.path.join(root, sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            if ".tmp" in name or name.endswith(".bundle"):
                continue  # partial files and the downloaded files themselves
            with open(path, "rb") as f:
                found[os.path.join(sub, name)] = f.read()
    return found

def parse(content):
    try:
        return True, json.loads(content.decode("utf-8"))
    except (ValueError, UnicodeDecodeError):
        return False, None

# The digest cache holds times and inodes, so it differs in every run; it is whole when its
# last line is the CRC-32 of everything before it.
def whole_digest_cache(content):
    body, _, last = content.rstrip(b"\n").rpartition(b"\n")
    return body.startswith(b"marlin digest cache ") and last == b"crc32\t%08X" % zlib.crc32(body + b"\n")

killed, references = sys.argv[1], [records(r) for r in sys.argv[2:]]
problems = []
for name, content in records(killed).items():
    if os.path.basename(name) == "digests.cache":
        if not whole_digest_cache(content):
            problems.append("%s: a digest cache that is not whole: %r" % (name, content[-120:]))
        continue
    known = [r[name] for r in references if name in r]
    if content in known:
        continue
    parsed, value = parse(content)
    if not known:
        problems.append("%s: a record that no start or finished state has: %r" % (name, content[:120]))
    elif not parsed:
        problems.append("%s: does not parse (half-written?): %r" % (name, content[:120]))
    elif name in WRITTEN_ONCE:
        problems.append("%s: neither the old nor a new record: %r" % (name, content[:120]))
    else:
        shapes = [v for ok, v in map(parse, known) if ok and isinstance(v, dict)]
        if not isinstance(value, dict) or not shapes:
            problems.append("%s: neither the old nor a new content: %r" % (name, content[:120]))
            continue
        for key, v in value.items():
            if not any(key in ref and type(ref[key]) is type(v) for ref in shapes):
                problems.append("%s: %s = %r has a key or a type no start or finished state has" % (name, key, v))
print("\n".join(problems))
sys.exit(1 if problems else 0)
EOF

# Where a kill landed, from what it left behind.
phase_of() {
    local data=$1 start=$2
    if [ ! -f "$data/$PLATFORM/files.bundle" ] ||
        { [ "$start" = v1 ] && cmp -s "$data/$PLATFORM/files.bundle" "$WORK/data-v1/$PLATFORM/files.bundle"; }; then
        echo "documents-and-list"
    elif [ "$start" = empty ] && grep -q '"GuildUpdate": *1' "$data/playerprefs.json" 2>/dev/null; then
        echo "finished"
    elif [ "$start" = empty ] && [ -f "$data/$PLATFORM/version.txt" ]; then
        echo "background"  # the first package is done and recorded
    elif find "$data/$PLATFORM" -name '*.tmp' 2>/dev/null | grep -q .; then
        echo "downloads"
    else
        echo "between-files"  # the check, moves, records
    fi
}

step "version 1 and version 2 of the sample, three servers"
# Version 2 changes a first-package bundle and makes a background one large enough (random
# text, so it does not compress) that kills land inside the background download too.
rm -rf "$WORK/content2" && cp -r "$CONTENT" "$WORK/content2"
echo "Tips of version 2" >"$WORK/content2/content/ui/login/LoginTips.txt"
python3 - "$WORK/content2/content/config/GameRules.json" <<'EOF'
import json, random, sys
rules = json.load(open(sys.argv[1]))
rng = random.Random(2)
rules["notes"] = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789") for _ in range(16000))
json.dump(rules, open(sys.argv[1], "w"))
EOF
serve_root "$WORK/server-v1" "$WORK/logs/serve-v1.log"
V1_PORT=$PORT
serve_root "$WORK/server-v2" "$WORK/logs/serve-v2.log"
FAST_PORT=$PORT
serve_root "$WORK/server-v2" "$WORK/logs/serve-slow.log" --throttle "$THROTTLE"
SLOW_PORT=$PORT
publish "$CONTENT" "$MANIFEST" "$WORK/server-v1" "$V1_PORT" "$WORK/v1"
publish "$WORK/content2" "$MANIFEST" "$WORK/server-v2" "$FAST_PORT" "$WORK/v2"
make_package "$WORK/package-v1" "$V1_PORT"
make_package "$WORK/package-fast" "$FAST_PORT"
make_package "$WORK/package-slow" "$SLOW_PORT"

step "start states: empty, and a complete version 1"
mkdir -p "$WORK/data-empty"
run_client v1 "$WORK/package-v1" "$WORK/data-v1" --fail-on-error || fail "version 1 run: status $? $(tail -n 30 "$WORK/logs/v1.err")"
expect_converged "$WORK/data-v1" "$WORK/server-v1" v1

# One uninterrupted slow update from each start: its length spreads the kill moments, and its
# end state is one of the "new" references of the records.
declare -A LENGTH_MS
for start in empty v1; do
    rm -rf "$WORK/slow-$start" && cp -a "$WORK/data-$start" "$WORK/slow-$start"
    began=$(now_ms)
    run_client "slow-$start" "$WORK/package-slow" "$WORK/slow-$start" --fail-on-error ||
        fail "uninterrupted slow update from $start: status $? $(tail -n 30 "$WORK/logs/slow-$start.err")"
    LENGTH_MS[$start]=$(( $(now_ms) - began ))
    expect_converged "$WORK/slow-$start" "$WORK/server-v2" "slow-$start"
    echo "an uninterrupted update from $start takes ${LENGTH_MS[$start]} ms"
done

step "the checks catch a half-written record and a wrong file"
rm -rf "$WORK/planted" && cp -a "$WORK/data-v1" "$WORK/planted"
head -c 12 "$WORK/data-v1/playerprefs.json" >"$WORK/planted/playerprefs.json"
python3 "$WORK/records.py" "$WORK/planted" "$WORK/data-v1" "$WORK/slow-v1" >/dev/null &&
    fail "the record check took a half-written preferences file"
cp "$WORK/data-v1/playerprefs.json" "$WORK/planted/playerprefs.json"
echo '{"version": "9.9.9", "packageVersion": "1.0"}' >"$WORK/planted/$PLATFORM/version.txt"
python3 "$WORK/records.py" "$WORK/planted" "$WORK/data-v1" "$WORK/slow-v1" >/dev/null &&
    fail "the record check took a version record that is neither old nor new"
echo "not the file" >"$WORK/planted/$PLATFORM/ui/common.bundle"
wrong_files "$WORK/planted" v1 planted >/dev/null && fail "the digest check took a wrong file"

step "$ROUNDS kills"
declare -A PHASES
for round in $(seq 1 "$ROUNDS"); do
    start=$([ $((round % 2)) = 1 ] && echo empty || echo v1)
    # The moment as a share of the measured length, so a seed repeats the same relative moments.
    permille=$(( (RANDOM * 32768 + RANDOM) % 1100 ))
    moment=$(( LENGTH_MS[$start] * permille / 1000 ))
    data="$WORK/round"
    rm -rf "$data" "$data-killed" && cp -a "$WORK/data-$start" "$data"
    "$MARLIN" run --package "$WORK/package-slow" --data "$data" --fast --frames 5000000 --timeout "$RUN_LIMIT" \
        --answer 1 --plain >"$WORK/logs/killed.out" 2>"$WORK/logs/killed.err" &
    victim=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -9 "$victim" 2>/dev/null && outcome=killed || outcome="ended first"
    wait "$victim" 2>/dev/null
    phase=$([ "$outcome" = killed ] && phase_of "$data" "$start" || echo "after-the-end")
    PHASES[$phase]=$(( ${PHASES[$phase]:-0} + 1 ))
    echo "round $round from $start: $outcome at $moment ms, $permille/1000 of the update ($phase)"
    label="round-$round"
    wrong=$(wrong_files "$data" "$start" "$label") ||
        fail "$label: files taken as done with a wrong digest:$wrong
$(cat "$WORK/logs/verify-$label-new.log")"
    cp -a "$data" "$data-killed"
    run_client rerun "$WORK/package-fast" "$data" --fail-on-error ||
        fail "$label: the rerun failed: status $? $(tail -n 30 "$WORK/logs/rerun.err")"
    expect_converged "$data" "$WORK/server-v2" "$label"
    python3 "$WORK/records.py" "$data-killed" "$WORK/data-$start" "$WORK/slow-$start" "$data" >"$WORK/logs/records-$label.log" ||
        fail "$label: a record was half-written or mixed:
$(cat "$WORK/logs/records-$label.log")"
done

step "the deployment's background cap holds the background download back"
# A new player on the fast server, with the cap in the package's deploy.json: the run lasts at
# least as long as the background bundles take at the cap (less the bucket's first 1 KiB).
CAP=4096
rm -rf "$WORK/package-capped" && cp -a "$WORK/package-fast" "$WORK/package-capped"
python3 - "$WORK/package-capped/$PLATFORM/Resources/deploy.json" "$CAP" <<'EOF'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["backgroundDownloadBytesPerSecond"] = int(sys.argv[2])
json.dump(settings, open(sys.argv[1], "w"), indent=2)
EOF
background_bytes=$(stat -c %s "$WORK/server-v2/$PACKAGE_VERSION/$PLATFORM/config/game.bundle")
began=$(now_ms)
run_client capped "$WORK/package-capped" "$WORK/capped" --fail-on-error || fail "capped run: status $? $(tail -n 30 "$WORK/logs/capped.err")"
took=$(( $(now_ms) - began ))
expect_converged "$WORK/capped" "$WORK/server-v2" capped
least=$(( (background_bytes - 1024) * 1000 / CAP ))
echo "background bundles of $background_bytes bytes at $CAP bytes/s: the run took $took ms, at least $least ms expected"
[ "$took" -ge "$least" ] || fail "the capped run took $took ms, less than the $least ms its background bytes need at the cap"

summary=""
for phase in documents-and-list downloads between-files background finished after-the-end; do
    summary+=" $phase=${PHASES[$phase]:-0}"
done
echo "kills by phase:$summary"
echo "seed: $SEED"
echo "hot update kills: all rounds converged"
