#!/bin/sh
# A level played from its goals preview to its win popup, and the device
# records the win leaves checked.
#  - headless: the real, seeded Levels/1 (collect 20 red candies in 25 moves)
#    played through the game's scripted input by play_level.py, which reads
#    the board from the screenshots (a recorded play of this seed is tried
#    first, and the board is read again whenever it no longer fits); the
#    player also checks that the same input shows the very same picture twice;
#  - "window" as the third argument: then the same input again, in a window
#    under Xvfb kept on the virtual clock (a window otherwise runs on the wall
#    clock, where no scripted play replays), which must win as well;
#  - "wall-clock": in a window under Xvfb on the wall clock, a copy of
#    Levels/1 made a one-second time level without goals, so the countdown's
#    end check wins it without any move.
# Usage: level_win_e2e.sh GAME_BINARY CONTENT_DIR [window | wall-clock]
set -eu
game="$1"
content="$2"
mode="${3:-headless}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/errors.sh"
. "$here/level_flag.sh"
# A new player: the flag's boot shows the terms first, accepted headless.
accept_terms > "$work/accept.json"
if [ "$mode" = wall-clock ]; then
    cp -R "$content" "$work/content"
    python3 - "$work/content/resources/Levels/1.json" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
level.update({"limitType": "Time", "limit": 1, "goals": []})
json.dump(level, open(path, "w"))
PY
    content="$work/content"
fi
"$game" --headless --frames 40 --content-dir "$content" --input "$work/accept.json" --data-dir "$work/accepted" \
    2> "$work/accept.txt" || { cat "$work/accept.txt"; exit 1; }
if [ "$mode" != wall-clock ]; then
    python3 "$here/play_level.py" "$game" "$work/play" --policy win --data "$work/accepted" \
        --recorded "$here/plays/level1_seed3_win.json" -- --level 1 --seed 3 --content-dir "$content" \
        > "$work/result.json"
    cat "$work/result.json"
fi
if [ "$mode" = wall-clock ]; then
    # The pause control (top right) is tapped during the goals preview: it must
    # not close the preview, or the level would never start. The run ends on its own.
    echo "{\"frame\": $(level_frame 30), \"type\": \"tap\", \"x\": 1050, \"y\": 140}" > "$work/input.json"
    cp -R "$work/accepted" "$work/data"
    unset SDL_VIDEODRIVER
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --level 1 --frames 300 --content-dir "$content" \
        --input "$work/input.json" --data-dir "$work/data" --screenshot "$work/shot.png" 2> "$work/log.txt" ||
        { cat "$work/log.txt"; exit 1; }
    if [ -n "$(unexpected_errors "$game" "$work/log.txt")" ]; then cat "$work/log.txt"; exit 1; fi
elif [ "$mode" = window ]; then
    # The same input in a window kept on the virtual clock, from the same
    # save: the same level, the same moves (taps scaled to the window), the
    # same win.
    unset SDL_VIDEODRIVER
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    window() {  # window FRAMES SCRIPT SHOT
        rm -rf "$work/data" && cp -R "$work/accepted" "$work/data"
        xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --level 1 --seed 3 --virtual-clock --frames "$1" \
            --content-dir "$content" --input "$2" --data-dir "$work/data" --screenshot "$3" 2> "$work/log.txt" ||
            { cat "$work/log.txt"; exit 1; }
        if [ -n "$(unexpected_errors "$game" "$work/log.txt")" ]; then cat "$work/log.txt"; exit 1; fi
    }
    echo "[]" > "$work/none.json"
    window 1 "$work/none.json" "$work/size.png"
    python3 - "$work/size.png" "$work/play/script.json" > "$work/input.json" <<'PY'
import json, struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", d[16:24])
for line in open(sys.argv[2]):
    event = json.loads(line)
    if "x" in event:
        event["x"], event["y"] = round(event["x"] * w / 1170), round(event["y"] * h / 2532)
    print(json.dumps(event))
PY
    window "$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["frame"])' "$work/result.json")" \
        "$work/input.json" "$work/shot.png"
else
    cp "$work/play/last/shot.png" "$work/shot.png"
    mkdir -p "$work/data" && cp "$work/play/last/data/prefs.json" "$work/data/prefs.json"
fi
python3 - "$work/data/prefs.json" "$work/shot.png" "$here" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[3])
from compare_png import read_png
prefs = json.load(open(sys.argv[1]))
def get(key):
    value = prefs.get(key)
    return value.get("v") if isinstance(value, dict) else value
assert get("next_level") == 2, f"next_level is {get('next_level')}: {prefs}"
assert get("level_stars_1") == 3, f"level_stars_1 is {get('level_stars_1')}: {prefs}"
# No rule of the board adds to the score, so a win's best score stays 0,
# which is no record.
assert "level_score_1" not in prefs, "a score of 0 is no record"
# The win popup's green banner shows above the middle of the screen.
width, height, channels, rows = read_png(sys.argv[2])
green = 0
for y in range(height // 4, height // 2):
    row = rows[y]
    for x in range(width // 4, 3 * width // 4):
        r, g, b = row[x * channels:x * channels + 3]
        green += g > 140 and r < 100 and b < 120
print(f"level won: next_level 2, level_stars_1 3; {green} banner pixels")
sys.exit(0 if green > 50 else 1)
PY
