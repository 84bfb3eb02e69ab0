#!/bin/sh
# The way into a puzzle level from the meta game and the lives around it, in
# headless boots on one data folder driven by scripted taps:
#  - after accepting the terms, a tap on the HUD's play button enters
#    Levels/1: the level's board shows where the location was, and the save
#    says level 1 is in progress;
#  - with no lives the play button opens the refill-lives menu instead; its
#    refill button buys the lives for coins (saved), and with too few coins
#    the purchase is refused (nothing changes);
#  - a life whose refill time has passed comes back on the clock.
# Usage: puzzle_switch_e2e.sh GAME_BINARY CONTENT_DIR
set -eu
game=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$data"' EXIT
. "$here/errors.sh"

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}
# On the 1170 x 2532 screen: the terms menu's accept button, the HUD's play
# button (content/scenes/Main.json) and the refill-lives menu's refill button
# (content/templates/menus/RefillLivesMenu.json).
accept="\"x\": 585, \"y\": 1691"
play="\"x\": 585, \"y\": 2412"
refill="\"x\": 585, \"y\": 1636"
shows() {
    python3 "$here/compare_png.py" --near "$1" "$2" "$3" "$4" "$5" "$6" >/dev/null
}
boot() {  # boot NAME FRAMES SCRIPT
    "$game" --headless --frames "$2" --content-dir "$content" --data-dir "$data" --input "$3" \
        --screenshot "$data/$1.png" 2>"$data/$1.log" || fail "the $1 boot failed" "$data/$1.log"
    errors=$(unexpected_errors "$game" "$data/$1.log")
    [ -z "$errors" ] || fail "the $1 boot logged errors: $errors" "$data/$1.log"
}
save() {  # save KEY...: the saved values, one a line
    python3 - "$data/gameState.dat" "$@" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
for key in sys.argv[2:]:
    print(state[key])
PY
}
# The refills of 5 missing lives, due from half an hour from now on: none comes
# back during a boot.
later='[time.time() + 1800 * (i + 1) for i in range(5)]'
edit_save() {  # edit_save PYTHON-ASSIGNMENTS
    python3 - "$data/gameState.dat" "$1" <<'PY'
import json, sys, time
path = sys.argv[1]
state = json.load(open(path, encoding="utf-8"))
exec(sys.argv[2], {"time": time}, {"state": state})
json.dump(state, open(path, "w", encoding="utf-8"))
PY
}

echo "[]" >"$data/none.json"
# The meta game, then the level entered from it.
echo "[{\"frame\": 150, \"type\": \"tap\", $accept}]" >"$data/accept.json"
boot meta 190 "$data/accept.json"
shows "$data/meta.png" 300 1000 92 140 97 || fail "the meta game's location does not show" "$data/meta.log"
# Taps on the meta game wait for the end of start-up, when the loading screen
# is down; the play button is tapped a few times, in case start-up runs long on
# a busy machine (once the level or a menu is up, the later taps change nothing).
taps() {  # taps FIRST LAST POINT: a tap every 30 frames
    f=$1
    while [ "$f" -le "$2" ]; do
        printf '{"frame": %s, "type": "tap", %s}\n' "$f" "$3"
        f=$((f + 30))
    done
}
taps 120 270 "$play" >"$data/play.json"
boot level 330 "$data/play.json"
shows "$data/level.png" 300 1000 92 140 97 && fail "the location still shows in the level" "$data/level.log"
[ "$(save lastPlayedMatch3Level lastPlayedMatch3LevelState lives | tr '\n' ' ')" = "1 1 5 " ] ||
    fail "the save does not hold level 1 in progress with 5 lives: $(save lastPlayedMatch3Level lastPlayedMatch3LevelState lives)" "$data/level.log"
# Back in the meta game on the next boot, with the same level offered again.
boot back 150 "$data/none.json"
shows "$data/back.png" 300 1000 92 140 97 || fail "the meta game does not show after the level" "$data/back.log"

# No lives: the play button opens the refill menu, whose refill buys them.
edit_save "state['lives'] = 0; state['cash'] = 1000; state['lifeRefillTimestamps'] = $later"
{ taps 120 270 "$play"; taps 300 300 "$refill"; } >"$data/refill.json"
boot refill 360 "$data/refill.json"
[ "$(save lives cash lastPlayedMatch3LevelState | tr '\n' ' ')" = "5 100 1 " ] ||
    fail "the refill did not buy 5 lives for 900 coins: $(save lives cash)" "$data/refill.log"

# Too few coins: the refill is refused and nothing changes.
edit_save "state['lives'] = 0; state['cash'] = 899; state['lifeRefillTimestamps'] = $later"
boot poor 360 "$data/refill.json"
[ "$(save lives cash | tr '\n' ' ')" = "0 899 " ] ||
    fail "a refill without the coins changed the save: $(save lives cash)" "$data/poor.log"

# A life whose refill time has passed comes back on the clock.
edit_save 'state["lives"] = 4; state["lifeRefillTimestamps"] = [1000.0]'
boot clock 150 "$data/none.json"
[ "$(save lives | tr '\n' ' ')" = "5 " ] || fail "the due life did not come back: $(save lives)" "$data/clock.log"
echo "puzzle switch e2e: ok"
