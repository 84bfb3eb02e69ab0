#!/bin/sh
# The way from the meta game into a puzzle level in a real window under Xvfb.
# A headless boot accepts the terms first (deterministic), then two window
# runs on the same data folder: one stays in the meta game (its location
# shows), one taps the HUD's play button until the level is entered (the
# board shows where the location was, and the save says level 1 is in
# progress). A window runs on the wall clock, so the taps repeat over a span
# long enough for any start-up; once the level shows they land on the board,
# which a tap alone does not change.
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

set -- $(at "$work/meta.png" 585 2412)
python3 - "$1" "$2" >"$work/play.json" <<'PY'
import json, sys
x, y = int(sys.argv[1]), int(sys.argv[2])
taps = [{"frame": f, "type": "tap", "x": x, "y": y} for f in range(60, 600, 30)]
print(json.dumps(taps + [{"frame": 660, "type": "quit"}]))
PY
window level "$work/play.json"
shows "$work/level.png" 300 1000 92 140 97 && fail "the window still shows the location in the level" "$work/level.log"
python3 - "$work/data/gameState.dat" <<'PY' || fail "the save does not hold level 1 in progress" "$work/level.log"
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if (state["lastPlayedMatch3Level"], state["lastPlayedMatch3LevelState"]) == (1, 1) else 1)
PY
echo "puzzle switch window: meta game and level shown"
