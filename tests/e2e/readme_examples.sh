#!/bin/bash
# Runs every ```sh example of README.md and tools/*/README.md as written, in order, one shell
# per README, in a scratch folder that looks like the repository (samples/ and tests/ linked,
# build/release the build tree under test) with HOME inside it, so an example that installs
# into ~/.local installs there. A block right after the line
# "<!-- examples test: not run (...) -->" is skipped: it installs packages or builds the tree.
# Usage: readme_examples.sh SOURCE_DIR BUILD_DIR WORK
set -u
src=$1 build=$2 work=$3
rm -rf "$work" && mkdir -p "$work/home" "$work/build" || exit 1
ln -s "$src/samples" "$work/samples"
ln -s "$src/tests" "$work/tests"
ln -s "$build" "$work/build/release"

# The main README installs marlin into ~/.local/bin and puts it on the PATH; the tools' READMEs
# take that for granted.
export PATH=$work/home/.local/bin:$PATH
failed=0
for readme in "$src/README.md" "$src"/tools/*/README.md; do
    script=$work/$(basename "$(dirname "$readme")")-examples.sh
    awk '
        /^<!-- examples test: not run/ { skip = 1; next }
        /^```sh$/ { if (skip) { skipping = 1 } else { inside = 1; print "# --- example at line " NR } skip = 0; next }
        /^```/ { inside = 0; skipping = 0; next }
        inside { print; next }
        NF { skip = 0 }
    ' "$readme" >"$script"
    examples=$(grep -c '^# --- example' "$script")
    [ "$examples" -gt 0 ] || continue
    if (cd "$work" && HOME=$work/home bash -eo pipefail -x "$script") >"$script.log" 2>&1; then
        echo "$readme: $examples examples ran"
    else
        echo "$readme: an example failed:"; tail -40 "$script.log"; failed=1
    fi
done
exit $failed
