#!/bin/sh
# The way from the meta game into a puzzle level and back in a real window
# under Xvfb. A headless boot accepts the terms first (deterministic), then
# three window runs on the same data folder: one stays in the meta game (its
# location shows), one taps the HUD's play button until the level is entered
# (the board, its frame and the pause control show where the location was,
# and the save says level 1 is in progress), and one enters the level the
# same way and leaves it again through the pause control and the settings
# popup's Exit (no move was made, so no exit popup asks first): the meta
# game shows again, the level is still in progress and no life was spent. A
# window runs on the wall clock, so the taps repeat over a span long enough
# for any start-up; once the level shows they land on the board, which a tap
# alone does not change, and once the meta game is back they land on its
# location, which takes no taps.
# Usage: puzzle_switch_window_test.sh GAME_BINARY CONTENT_DIR
set -eu
game=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/errors.sh"

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}

echo '[{"frame": 150, "type": "tap", "x": 585, "y": 1691}]' >"$work/accept.json"
"$game" --headless --frames 190 --content-dir "$content" --data-dir "$work/data" --input "$work/accept.json" \
    2>"$work/accept.log" || fail "the accepting boot failed" "$work/accept.log"

unset SDL_VIDEODRIVER
# The X11, D-Bus and GL driver libraries SDL loads keep allocations of their
# own until exit; leak checks of our code are the headless tests' job.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
window() {  # window NAME SCRIPT
    xvfb-run -a -s "-screen 0 1280x2700x24" \
        "$game" --frames 3000 --content-dir "$content" --data-dir "$work/data" --input "$2" \
        --screenshot "$work/$1.png" 2>"$work/$1.log" || fail "the $1 window run failed" "$work/$1.log"
    errors=$(unexpected_errors "$game" "$work/$1.log")
    [ -z "$errors" ] || fail "the $1 window run logged errors: $errors" "$work/$1.log"
}
# Where a point of the 1170 x 2532 reference lands in the window's screenshot.
at() {  # at SHOT X Y -> "x y"
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", d[16:24])
print(round(int(sys.argv[2]) * w / 1170), round(int(sys.argv[3]) * h / 2532))
PY
}
shows() {  # shows SHOT X Y R G B (reference coordinates)
    set -- "$1" $(at "$1" "$2" "$3") "$4" "$5" "$6"
    python3 "$here/compare_png.py" --near "$@" >/dev/null
}

echo '[{"frame": 300, "type": "quit"}]' >"$work/meta.json"
window meta "$work/meta.json"
shows "$work/meta.png" 300 1000 92 140 97 || fail "the window does not show the meta game" "$work/meta.log"

# Taps of the reference points, every 30 frames from FIRST to LAST, then a quit.
taps() {  # taps SHOT FIRST LAST QUIT X Y [X Y]...: a script on stdout
    python3 - "$@" <<'PY'
import json, struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", d[16:24])
first, last, quit = (int(v) for v in sys.argv[2:5])
points = [(round(int(x) * w / 1170), round(int(y) * h / 2532)) for x, y in zip(sys.argv[5::2], sys.argv[6::2])]
events = []
for f in range(first, last + 1, 30 * len(points)):
    # One point after the other, 30 frames apart: a popup opened by one tap
    # takes the next a second later.
    events += [{"frame": f + 30 * i, "type": "tap", "x": x, "y": y} for i, (x, y) in enumerate(points)]
print(json.dumps(events + [{"frame": quit, "type": "quit"}]))
PY
}
in_progress() {  # in_progress LIVES: the save holds level 1 in progress and LIVES lives
    python3 - "$work/data/gameState.dat" "$1" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if (state["lastPlayedMatch3Level"], state["lastPlayedMatch3LevelState"], state["lives"]) ==
         (1, 1, int(sys.argv[2])) else 1)
PY
}
play="585 2412"
taps "$work/meta.png" 60 450 510 $play >"$work/play.json"
window level "$work/play.json"
shows "$work/level.png" 300 1000 92 140 97 && fail "the window still shows the location in the level" "$work/level.log"
shows "$work/level.png" 1075 428 51 120 219 || fail "the window does not show the level's pause control" "$work/level.log"
shows "$work/level.png" 60 1324 250 235 200 || fail "the window does not show the board's frame" "$work/level.log"
in_progress 5 || fail "the save does not hold level 1 in progress" "$work/level.log"

# In, then out: the play button's taps, then the pause control and the
# settings popup's "Exit level" in turn (a pause tap over the open settings
# popup closes it; the next round opens it again).
pause="1075 428"
exit_level="585 1506"
{ taps "$work/meta.png" 60 450 0 $play; taps "$work/meta.png" 510 1110 1200 $pause $exit_level; } |
    python3 -c 'import json, sys; a, b = (json.loads(l) for l in sys.stdin); print(json.dumps(a[:-1] + b))' \
        >"$work/back.json"
window back "$work/back.json"
shows "$work/back.png" 300 1000 92 140 97 || fail "the window does not show the meta game after the level" "$work/back.log"
shows "$work/back.png" 1075 428 51 120 219 && fail "the level's pause control still shows" "$work/back.log"
in_progress 5 || fail "leaving the level without a move changed the round or the lives" "$work/back.log"
echo "puzzle switch window: meta game, level, and the meta game again shown"
