#!/bin/sh
# The terms of service across three headless boots on one data folder: a new
# player sees the terms menu on top (screenshot against a reference); a
# scripted tap on its accept button closes it and the save keeps the
# acceptance; the next boot does not show it again. Each boot logs the
# build's hash once.
# Usage: terms_of_service_e2e.sh GAME_BINARY CONTENT_DIR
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

# The accept button's centre on the 1170 x 2532 screen (content/templates/menus/TermsOfServiceMenu.json).
accept_x=585
accept_y=1691
# Later than the end of start-up, when the loading screen is down.
cat >"$data/tap.json" <<JSON
[{"frame": 150, "type": "tap", "x": $accept_x, "y": $accept_y}]
JSON

accepted() {
    python3 - "$data/gameState.dat" <<'PY'
import json, sys
print("yes" if json.load(open(sys.argv[1], encoding="utf-8"))["hasAcceptedToS"] else "no")
PY
}

# Whether the accept button's green shows at its place in a screenshot.
button_shown() {
    python3 "$here/compare_png.py" --near "$1" $accept_x $accept_y 61 171 89 >/dev/null
}

"$game" --headless --frames 90 --content-dir "$content" --data-dir "$data" --screenshot "$data/first.png" \
    2>"$data/first.log" || fail "the first boot failed" "$data/first.log"
python3 "$here/compare_png.py" "$data/first.png" "$here/reference/terms_menu.png" ||
    fail "the first boot does not show the terms menu" "$data/first.log"
[ "$(accepted)" = no ] || fail "the terms were accepted without a tap" "$data/first.log"
# The build's hash, once per run, from the checkout the game was built from.
if [ -f "$(dirname "$game")/resources/git.txt" ]; then
    [ "$(grep -c '^\[info\] Build [0-9a-f]\{40\}$' "$data/first.log")" = 1 ] ||
        fail "the boot did not log the build hash once" "$data/first.log"
else
    [ "$(grep -cxF '[error] Git hash cannot be found.' "$data/first.log")" = 1 ] ||
        fail "a build without a hash did not say so once" "$data/first.log"
fi

"$game" --headless --frames 190 --content-dir "$content" --data-dir "$data" --input "$data/tap.json" \
    --screenshot "$data/second.png" 2>"$data/second.log" || fail "the second boot failed" "$data/second.log"
[ "$(accepted)" = yes ] || fail "the tap on accept was not saved" "$data/second.log"
button_shown "$data/first.png" || fail "the accept button is not where the tap goes" "$data/first.log"
! button_shown "$data/second.png" ||
    fail "the terms menu is still shown after the tap on accept" "$data/second.log"

"$game" --headless --frames 90 --content-dir "$content" --data-dir "$data" --screenshot "$data/third.png" \
    2>"$data/third.log" || fail "the third boot failed" "$data/third.log"
! button_shown "$data/third.png" ||
    fail "a player who accepted sees the terms menu again" "$data/third.log"
[ "$(accepted)" = yes ] || fail "the acceptance was lost" "$data/third.log"

. "$here/errors.sh"
errors=$(unexpected_errors "$game" "$data/first.log" "$data/second.log" "$data/third.log")
if [ -n "$errors" ]; then
    echo "$errors" >&2
    exit 1
fi
echo "terms of service e2e: ok"
