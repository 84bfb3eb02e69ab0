#!/bin/sh
# Records again the level plays the end-to-end tests replay first
# (tests/e2e/plays/), by letting tests/e2e/play_level.py play each level by
# its screen from the start. Needed when a change to the board, the level or
# the random draws makes a recorded play miss its end: the tests still pass
# then, by reading the board again, only slower (they say so on stderr).
# Usage: tools/record_level_plays.sh GAME_BINARY
set -eu
game=$1
root=$(cd "$(dirname "$0")/.." && pwd)
plays="$root/tests/e2e/plays"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record() {  # record NAME POLICY GAME_ARGUMENTS...
    name=$1 policy=$2
    shift 2
    python3 "$root/tests/e2e/play_level.py" "$game" "$work/$name" --policy "$policy" --moves 1 -- "$@"
    cp "$work/$name/recording.json" "$plays/$name.json"
}
# One move a look: a recording plays in as few frames as it can.
record level1_seed3_win win --level 1 --seed 3 --content-dir "$root/content"
record level1_seed3_lose lose --level 1 --seed 3 --content-dir "$root/content"
