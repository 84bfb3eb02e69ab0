#!/bin/sh
# The game's exit code: a short headless run of the boot scene ends with 0; a
# boot scene that cannot be loaded ends non-zero and says why.
# Usage: boot_exit_test.sh GAME_BINARY CONTENT_DIR
set -eu
game=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --frames 60 --content-dir "$content" --data-dir "$work/data" 2>"$work/ok.log" || {
    echo "a 60-frame headless run failed:" >&2
    cat "$work/ok.log" >&2
    exit 1
}

# Start-up loads the character catalogue and says how long it took and what it holds.
grep -q 'Catalogue loaded in [0-9.]* ms: [0-9]* records (Behavior [0-9]*, ' "$work/ok.log" || {
    echo "start-up did not log the catalogue's load time and record counts:" >&2
    cat "$work/ok.log" >&2
    exit 1
}

# A story bundle that cannot be read is logged, and its step still finishes.
cp -r "$content" "$work/content"
printf '{"infomodels": {"Behavior": [' >"$work/content/story/story_bundle.json"
"$game" --headless --frames 60 --content-dir "$work/content" --data-dir "$work/data" 2>"$work/bundle.log" || {
    echo "a broken story bundle made the run fail:" >&2
    cat "$work/bundle.log" >&2
    exit 1
}
grep -q 'the catalogue could not be loaded: Story bundle story_bundle is not JSON' "$work/bundle.log" &&
    grep -q 'Step ParametersStartupStep of run "startup": Finished' "$work/bundle.log" || {
    echo "a broken story bundle was not reported, or its step did not finish:" >&2
    cat "$work/bundle.log" >&2
    exit 1
}
cp "$content/story/story_bundle.json" "$work/content/story/story_bundle.json"

printf '{"name": "Boot", "components": [' >"$work/content/scenes/Boot.json"
if "$game" --headless --frames 60 --content-dir "$work/content" --data-dir "$work/data" 2>"$work/bad.log"; then
    echo "a broken boot scene still exited 0" >&2
    exit 1
fi
grep -q 'Boot.json' "$work/bad.log" || {
    echo "the error does not name the boot scene file:" >&2
    cat "$work/bad.log" >&2
    exit 1
}

# Flags the game cannot honour are refused before anything runs: a number of
# seconds that is not finite or past the limit, an empty path.
for flag in "--seconds inf" "--seconds nan" "--seconds 1e300" "--seconds 1000001" "--data-dir" \
    "--content-dir" "--input" "--screenshot"; do
    set -- $flag
    if [ $# -eq 2 ]; then value=$2; else value=""; fi
    status=0
    "$game" --headless --frames 1 --content-dir "$content" --data-dir "$work/flags" "$1" "$value" \
        2>"$work/flag.log" || status=$?
    if [ "$status" -ne 2 ]; then
        echo "'$1 $value' ended with status $status, not 2 (refused):" >&2
        cat "$work/flag.log" >&2
        exit 1
    fi
    grep -q -- "$1 needs" "$work/flag.log" || {
        echo "the refusal of '$1 $value' does not name the flag:" >&2
        cat "$work/flag.log" >&2
        exit 1
    }
done
if [ -e "$work/flags" ]; then
    echo "a refused command line still made the data folder" >&2
    exit 1
fi

# A headless run whose start-up failed, or whose last save could not be
# written, ends with status 3 and says why in its last line.
cp -r "$content" "$work/broken"
rm "$work/broken/templates/SaveStateManager.json"
status=0
HALVORN_CRASH_API_KEY=e2e-local-key "$game" --headless --frames 60 --content-dir "$work/broken" \
    --data-dir "$work/data2" 2>"$work/startup.log" || status=$?
if [ "$status" -ne 3 ] || ! tail -n 1 "$work/startup.log" | grep -q 'Headless run failed: start-up step'; then
    echo "a failed start-up ended with status $status, or its last line does not say why:" >&2
    tail -n 5 "$work/startup.log" >&2
    exit 1
fi
# Crash reporting writes what it has queued before the game exits: the report
# of that last line is there.
if ! grep -l -q 'Headless run failed: start-up step' "$work/data2/crash-reports/"*.json 2>/dev/null; then
    echo "the report of a failed run's last line was not written before the game exited:" >&2
    ls -l "$work/data2/crash-reports" >&2 || true
    exit 1
fi
printf 'not a folder' >"$work/blocked"
status=0
"$game" --headless --frames 60 --content-dir "$content" --data-dir "$work/blocked/data" 2>"$work/save.log" || status=$?
if [ "$status" -ne 3 ] || ! tail -n 1 "$work/save.log" | grep -q 'Headless run failed: the last save was not written'; then
    echo "a run whose saves all failed ended with status $status, or its last line does not say why:" >&2
    tail -n 5 "$work/save.log" >&2
    exit 1
fi
