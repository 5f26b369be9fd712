# Shared by the hot-update e2e scripts (hot_update_road.sh, hot_update_kills.sh,
# signed_update_road.sh), which set
# MARLIN, CONTENT, MANIFEST, WORK, PLATFORM, PACKAGE_VERSION, the PIDS array and fail() first.

# Starts `marlin serve` over `root` on a free port with the given fault options; sets PORT.
serve_root() {
    local root=$1 log=$2
    shift 2
    mkdir -p "$root"
    : >"$log"
    "$MARLIN" serve --root "$root" --port 0 "$@" >"$log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 1 200); do
        PORT=$(sed -n 's|^listening http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log" | head -n 1)
        [ -n "$PORT" ] && return 0
        sleep 0.05
    done
    fail "marlin serve did not start: $(cat "$log")"
}

# The installed application: only the update screen (and the scripts' InitLuas) is packaged,
# published with its own file list and a version record pointing at `port`, together with the
# settings (updates switched on) and the loose scripts; every other bundle comes from the server.
# Further arguments go to `marlin publish` (the signing options, for one).
make_package() {
    local dir=$1 port=$2
    shift 2
    local log="$WORK/logs/package-$(basename "$dir").log"
    python3 - "$MANIFEST" "$WORK/package-manifest.json" <<'PY'
import json, sys
manifest = json.load(open(sys.argv[1]))
manifest["bundles"] = [b for b in manifest["bundles"] if b["name"] == "lz4/updatepanel"]
for key in ("global", "firstPackage"):
    manifest.pop(key, None)
json.dump(manifest, open(sys.argv[2], "w"), indent=2)
PY
    "$MARLIN" publish --content "$CONTENT" --manifest "$WORK/package-manifest.json" --out "$dir" \
        --package-version "$PACKAGE_VERSION" --res-url "http://127.0.0.1:$port/" "$@" >"$log" 2>&1 ||
        fail "packaging: $(cat "$log")"
    local settings="$dir/$PLATFORM/Resources/gameSetting.txt"
    sed 's/"isUpdate": *false/"isUpdate": true/' "$settings" >"$settings.new" && mv "$settings.new" "$settings"
    grep -q '"isUpdate": *true' "$settings" || fail "packaging: updates not switched on in $settings"
}
