#!/bin/sh
# Levels/5's tutorial, entered from the meta game with the developer flag and
# driven through the game's scripted input: first the
# speech over a dark board; a tap continues to the demonstrated swap, whose
# mask uncovers the swap's row and cell; a tap on a covered cell elsewhere
# changes nothing, so the swap step is still showing afterwards. Read from the
# screenshots: the uncovered yellow candy at (0, 2), a covered purple one at
# (4, 4), the white speech bubble. No run may log an error.
set -eu
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
near() { python3 "$here/compare_png.py" --near "$@" > /dev/null; }
. "$here/level_flag.sh"
run() {  # run FRAMES SCRIPT: the screenshot is shot-FRAMES.png
    "$game" --headless --level 5 --frames "$1" --input "$2" --data-dir "$work/data-$1" \
        --screenshot "$work/shot-$1.png" 2> "$work/log-$1.txt" || { cat "$work/log-$1.txt"; exit 1; }
    if grep -q "\[error\]" "$work/log-$1.txt"; then cat "$work/log-$1.txt"; exit 1; fi
}
tap() {  # tap LEVEL-FRAME X Y, as a line of an input script
    printf '{"frame": %s, "type": "tap", "x": %s, "y": %s}\n' "$(level_frame "$1")" "$2" "$3"
}
# The level starts, and its tutorial with it, once the goals preview has
# closed itself (2.4 s, about 73 frames of the level); every frame below
# counts from 75 of them on.
# The speech: the bubble shows and the whole board is dark.
speech=$(level_frame 115)
accept_terms > "$work/none.json"
run "$speech" "$work/none.json"
near "$work/shot-$speech.png" 726 1937 244 244 244 || { echo "no speech bubble"; exit 1; }
near "$work/shot-$speech.png" 350 1323 68 59 13 || { echo "the board is not dark during the speech"; exit 1; }
# A tap continues; the swap step uncovers its cells; a tap on (4, 4) does nothing.
{ accept_terms; tap 105 100 100; tap 145 818 1557; } > "$work/taps.json"
swap=$(level_frame 175)
run "$swap" "$work/taps.json"
near "$work/shot-$swap.png" 350 1323 245 215 50 || { echo "the swap's row is not uncovered"; exit 1; }
near "$work/shot-$swap.png" 818 1557 41 22 55 || { echo "the tap elsewhere changed the board or the mask"; exit 1; }
near "$work/shot-$swap.png" 726 1937 244 244 244 || { echo "the swap step's bubble is gone"; exit 1; }
echo "level tutorial: speech, then the swap step, which a tap elsewhere leaves as it is"
