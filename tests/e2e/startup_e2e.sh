#!/bin/sh
# Headless boots of a new and then of a returning player on one data folder
# reach the meta-game scene with the loading screen down: the location
# backdrop and its ground show (dimmed under the terms menu for the new
# player), and no boot logs an error line.
# Usage: startup_e2e.sh GAME_BINARY CONTENT_DIR
set -eu
game=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}
# The terms menu's accept button (content/templates/menus/TermsOfServiceMenu.json), tapped after start-up.
cat >"$data/tap.json" <<JSON
[{"frame": 150, "type": "tap", "x": 585, "y": 1691}]
JSON
# Colours of content/scenes/Main.json: the backdrop and the ground, and both
# under the terms menu's 55 % black.
shows() {
    python3 "$here/compare_png.py" --near "$1" "$2" "$3" "$4" "$5" "$6" >/dev/null
}
booted() {
    grep -qF '[info] Step FinalizeStartupStep of run "startup": Finished' "$1" || fail "start-up did not finish" "$1"
    if grep -q '^\[error\]' "$1"; then fail "the boot logged an error" "$1"; fi
}

"$game" --headless --frames 120 --content-dir "$content" --data-dir "$data" --screenshot "$data/new.png" \
    2>"$data/new.log" || fail "the first boot failed" "$data/new.log"
booted "$data/new.log"
shows "$data/new.png" 300 400 41 63 44 || fail "a new player does not see the location behind the terms" "$data/new.log"
shows "$data/new.png" 300 2100 63 48 32 || fail "a new player does not see the ground" "$data/new.log"

"$game" --headless --frames 190 --content-dir "$content" --data-dir "$data" --input "$data/tap.json" \
    2>"$data/accept.log" || fail "the accepting boot failed" "$data/accept.log"
booted "$data/accept.log"

"$game" --headless --frames 120 --content-dir "$content" --data-dir "$data" --screenshot "$data/returning.png" \
    2>"$data/returning.log" || fail "the returning boot failed" "$data/returning.log"
booted "$data/returning.log"
grep -qF 'Try Loading Returning Player Save File' "$data/returning.log" ||
    fail "the third boot did not load the save" "$data/returning.log"
shows "$data/returning.png" 300 1000 92 140 97 || fail "a returning player does not see the location" "$data/returning.log"
shows "$data/returning.png" 300 2100 140 107 71 || fail "a returning player does not see the ground" "$data/returning.log"
echo "startup e2e: ok"
