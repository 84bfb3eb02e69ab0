#!/bin/sh
# The developer flag --level N boots the game and enters level N through the
# meta game's switch, once the meta game could take the player there:
#  - a new player's boot waits for the terms of service (it says so) and
#    shows no level until they are accepted;
#  - once accepted, level 3 shows with the meta game hidden behind it, and
#    the save says level 3 is in progress;
#  - leaving the level (pause, then its exit button, before any move) shows
#    the meta game again, offering level 3, with no life lost;
#  - a player without lives is refused with an error line and exit code 1;
#  - a level that does not ship, and level 0, are refused before the boot.
# Usage: level_flag_test.sh GAME_BINARY
set -eu
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$here/errors.sh"
. "$here/level_flag.sh"

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}
# The location's colour (content/scenes/Main.json), shown only by the meta game.
location() {
    python3 "$here/compare_png.py" --near "$1" 300 1000 92 140 97 >/dev/null
}
save() {  # save DATA KEY...: the saved values, one a line
    python3 - "$1/gameState.dat" "$@" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
for key in sys.argv[3:]:
    print(state[key])
PY
}
run() {  # run NAME FRAMES SCRIPT: a boot on its own data folder, DATA-NAME
    "$game" --headless --level 3 --frames "$2" --input "$3" --data-dir "$work/data-$1" \
        --screenshot "$work/$1.png" 2> "$work/$1.log" || fail "the $1 run failed" "$work/$1.log"
    errors=$(unexpected_errors "$game" "$work/$1.log")
    [ -z "$errors" ] || fail "the $1 run logged errors: $errors" "$work/$1.log"
}
tap() {  # tap LEVEL-FRAME X Y, as a line of an input script
    printf '{"frame": %s, "type": "tap", "x": %s, "y": %s}\n' "$(level_frame "$1")" "$2" "$3"
}

# A new player's boot without an answer to the terms: no level.
echo "[]" > "$work/none.json"
run terms "$(level_frame 40)" "$work/none.json"
grep -qF "[info] Level 3 opens once the terms of service are accepted" "$work/terms.log" ||
    fail "the boot does not say what the level waits for" "$work/terms.log"
! grep -qF "entered from the meta game" "$work/terms.log" || fail "the level was entered over the terms" "$work/terms.log"

# Accepted: the level shows where the location was.
accept_terms > "$work/accept.json"
run level "$(level_frame 40)" "$work/accept.json"
grep -qF "[info] Level 3 entered from the meta game" "$work/level.log" || fail "level 3 was not entered" "$work/level.log"
! location "$work/level.png" || fail "the meta game shows over the level" "$work/level.log"
[ "$(save "$work/data-level" lastPlayedMatch3Level lastPlayedMatch3LevelState | tr '\n' ' ')" = "3 1 " ] ||
    fail "the save does not hold level 3 in progress" "$work/level.log"

# The pause control (top right), then the settings popup's exit button, after
# the goals preview: back in the meta game.
{ accept_terms; tap 100 1073 428; tap 125 585 1506; } > "$work/leave.json"
run leave "$(level_frame 160)" "$work/leave.json"
location "$work/leave.png" || fail "the meta game does not show after leaving the level" "$work/leave.log"
[ "$(save "$work/data-leave" lastPlayedMatch3Level lastPlayedMatch3LevelState lives | tr '\n' ' ')" = "3 1 5 " ] ||
    fail "leaving before a move changed more than the level in progress" "$work/leave.log"

# No lives (and none due back during the run): refused, with the one
# expected error line.
python3 - "$work/data-leave/gameState.dat" <<'PY'
import json, sys, time
path = sys.argv[1]
state = json.load(open(path, encoding="utf-8"))
state["lives"] = 0
state["lifeRefillTimestamps"] = [time.time() + 1800 * (i + 1) for i in range(5)]
json.dump(state, open(path, "w", encoding="utf-8"))
PY
if "$game" --headless --level 3 --frames 3000 --data-dir "$work/data-leave" --input "$work/none.json" \
    2> "$work/lives.log"; then
    fail "a player without lives entered the level" "$work/lives.log"
else
    status=$?
fi
[ "$status" -eq 1 ] || fail "the refusal ended with exit code $status, not 1" "$work/lives.log"
grep -qxF "[error] Cannot open level 3: the player has no lives" "$work/lives.log" ||
    fail "the refusal does not say why" "$work/lives.log"
[ "$(unexpected_errors "$game" "$work/lives.log" | grep -c "")" -eq 1 ] || fail "the refusal logged other errors" "$work/lives.log"

# Refused before the boot.
if "$game" --headless --level 7 --frames 5 --data-dir "$work/data-missing" 2> "$work/missing.log"; then
    fail "a missing level started" "$work/missing.log"
fi
grep -q "There is no level 7 (Levels/7)" "$work/missing.log" || fail "the missing level is not named" "$work/missing.log"
if "$game" --level 0 2> "$work/zero.log"; then fail "--level 0 was taken" "$work/zero.log"; fi
echo "level flag: level 3 waits for the terms, is entered from the meta game and left back to it;" \
    "no lives, level 7 and level 0 are refused"
