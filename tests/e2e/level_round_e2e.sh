#!/bin/sh
# A round of the puzzle from the meta game, headless on the virtual clock:
# once the terms are accepted, the HUD's play button enters the seeded
# Levels/1, play_level.py plays it by reading the screen (a recorded play of
# the seed is tried first) and leaves it for the meta game through its
# popups, and the save the run writes is read:
#  - win: the win popup's Exit, the return flights, the meta game again; the
#    win's 3 stars and 100 coins credited (the flights settle exactly what the
#    win paid), the 5 lives as they were, the round's rewards claimed;
#  - lose: out of moves, the offer of more moves declined (Give up), the lose
#    popup's Exit, the meta game again; one life fewer, coins and stars as
#    they were, the round lost; and once the missing life's refill time has
#    passed, the next boot gives it back on the clock.
# Usage: level_round_e2e.sh GAME_BINARY CONTENT_DIR win|lose
set -eu
game=$1
content=$2
mode=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$here/errors.sh"

fail() {
    echo "$1" >&2
    [ -f "${2:-}" ] && cat "$2" >&2
    exit 1
}
save() {  # save FOLDER KEY...: the saved values, one a line
    python3 - "$1/gameState.dat" "$@" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
for key in sys.argv[3:]:
    print(state[key])
PY
}
values() {  # values FOLDER KEY...: the saved values on one line
    save "$@" | tr '\n' ' '
}

# A new player accepts the terms (the accept button of the 1170 x 2532 screen).
echo '[{"frame": 150, "type": "tap", "x": 585, "y": 1691}]' >"$work/accept.json"
"$game" --headless --frames 190 --content-dir "$content" --data-dir "$work/base" --input "$work/accept.json" \
    2>"$work/accept.log" || fail "the accepting boot failed" "$work/accept.log"
errors=$(unexpected_errors "$game" "$work/accept.log")
[ -z "$errors" ] || fail "the accepting boot logged errors: $errors" "$work/accept.log"
[ "$(values "$work/base" cash stars lives lastPlayedMatch3LevelState)" = "500 0 5 0 " ] ||
    fail "a new player does not start with 500 coins, no stars, 5 lives: $(values "$work/base" cash stars lives)"

python3 "$here/play_level.py" "$game" "$work/play" --policy "$mode" --from-meta --data "$work/base" --leave \
    --recorded "$here/plays/level1_seed3_$mode.json" -- --seed 3 --content-dir "$content" >"$work/result.json" ||
    fail "the round was not played"
cat "$work/result.json"
last="$work/play/last/data"
if [ "$mode" = win ]; then
    grep -q '"outcome": "win"' "$work/result.json" || fail "the level was not won"
    [ "$(values "$last" cash stars lives lastPlayedMatch3Level lastPlayedMatch3LevelState)" = "600 3 5 1 4 " ] ||
        fail "after the won round the save is not 600 coins, 3 stars, 5 lives, level 1 claimed:" \
            "$(values "$last" cash stars lives lastPlayedMatch3Level lastPlayedMatch3LevelState)"
    echo "level round e2e: won from the meta game, 3 stars and 100 coins credited, no life spent"
    exit 0
fi
grep -q '"outcome": "out_of_moves"' "$work/result.json" || fail "the level did not run out of moves"
[ "$(values "$last" cash stars lives lastPlayedMatch3Level lastPlayedMatch3LevelState)" = "500 0 4 1 3 " ] ||
    fail "after the lost round the save is not 500 coins, no stars, 4 lives, level 1 lost:" \
        "$(values "$last" cash stars lives lastPlayedMatch3Level lastPlayedMatch3LevelState)"
# The missing life's refill is due in the future; moved into the past, the
# next boot's clock gives the life back.
python3 - "$last/gameState.dat" <<'PY' || fail "the lost life has no refill time"
import json, sys, time
path = sys.argv[1]
state = json.load(open(path, encoding="utf-8"))
assert len(state["lifeRefillTimestamps"]) == 1, state["lifeRefillTimestamps"]
state["lifeRefillTimestamps"] = [1000.0]
json.dump(state, open(path, "w", encoding="utf-8"))
PY
echo "[]" >"$work/none.json"
"$game" --headless --frames 150 --content-dir "$content" --data-dir "$last" --input "$work/none.json" \
    2>"$work/clock.log" || fail "the boot after the lost round failed" "$work/clock.log"
errors=$(unexpected_errors "$game" "$work/clock.log")
[ -z "$errors" ] || fail "the boot after the lost round logged errors: $errors" "$work/clock.log"
[ "$(values "$last" lives)" = "5 " ] || fail "the due life did not come back: $(values "$last" lives)"
echo "level round e2e: lost from the meta game, one life spent, and back on the clock"
