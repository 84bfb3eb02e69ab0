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

cp -r "$content" "$work/content"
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
