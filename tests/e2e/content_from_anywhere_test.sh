#!/bin/sh
# A game run from a folder outside any checkout, without --content-dir, still
# finds its content: the source tree's content folder recorded when the build
# was configured. So a build folder outside the sources works as one inside.
# Usage: content_from_anywhere_test.sh GAME_BINARY
set -eu
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset HALVORN_CONTENT_DIR || true
"$game" --headless --frames 30 --data-dir "$work/data" 2>"$work/run.log" || {
    echo "a run from $work without --content-dir failed:" >&2
    cat "$work/run.log" >&2
    exit 1
}
if grep -q "Cannot load the boot scene" "$work/run.log"; then
    echo "the boot scene was not found from $work:" >&2
    cat "$work/run.log" >&2
    exit 1
fi
