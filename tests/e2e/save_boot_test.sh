#!/bin/sh
# Two headless boots on one data folder: the first writes a new player's save,
# the second loads it as a returning player.
# Usage: save_boot_test.sh GAME_BINARY CONTENT_DIR
set -eu
game=$1
content=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}

"$game" --headless --frames 90 --content-dir "$content" --data-dir "$data" 2>"$data/first.log" ||
    fail "the first boot failed" "$data/first.log"
[ -s "$data/gameState.dat" ] || fail "the first boot wrote no save" "$data/first.log"
grep -qF 'Try Loading Returning Player Save File' "$data/first.log" &&
    fail "the first boot took the returning-player path" "$data/first.log"
python3 - "$data/gameState.dat" <<'PY'
import json, sys
save = json.load(open(sys.argv[1], encoding="utf-8"))
assert save["session"] == 2 and save["lastPlayedMatch3Level"] == 1, save
PY

"$game" --headless --frames 90 --content-dir "$content" --data-dir "$data" 2>"$data/second.log" ||
    fail "the second boot failed" "$data/second.log"
for line in 'Try Loading Returning Player Save File' 'Loaded gameState'; do
    grep -qF "$line" "$data/second.log" || fail "the second boot did not log: $line" "$data/second.log"
done
. "$(cd "$(dirname "$0")" && pwd)/errors.sh"
errors=$(unexpected_errors "$game" "$data/first.log" "$data/second.log")
if [ -n "$errors" ]; then
    echo "$errors" >&2
    exit 1
fi
