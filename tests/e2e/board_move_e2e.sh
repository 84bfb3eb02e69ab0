#!/bin/sh
# A scripted move on a seeded Levels/1, entered from the meta game with the
# developer flag and played headless through the input script: the first screenshot gives the board, a drag onto a neighbour
# that makes a line is played, and once the board has settled a second
# drag found on the settled board is played as well. Each move changes the
# board, which comes back whole (every cell a candy again), and the HUD
# above the board shows a new number of moves each time: the first settle
# unlocked input, and both moves were counted.
set -eu
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cells="python3 $here/board_cells.py"

. "$here/level_flag.sh"

run() {  # run NAME FRAMES [SCRIPT]
    name="$1"; frames="$2"; script="${3:-}"
    { accept_terms; [ -z "$script" ] || cat "$script"; } > "$work/$name-input.json"
    "$game" --headless --level 1 --seed 22 --frames "$frames" --data-dir "$work/data-$name" \
        --input "$work/$name-input.json" --screenshot "$work/$name.png" 2> "$work/$name.log" ||
        { cat "$work/$name.log"; exit 1; }
    if grep -q "\[error\]" "$work/$name.log"; then cat "$work/$name.log"; exit 1; fi
}

# The level's first seconds may show its goals before play starts, so the
# first look at the board and the first move come after four seconds of it.
run start "$(level_frame 110)"
$cells swap "$work/start.png" "$(level_frame 120)" > "$work/first.json"
run first "$(level_frame 280)" "$work/first.json"
$cells swap "$work/first.png" "$(level_frame 290)" > "$work/second.json"
cat "$work/first.json" "$work/second.json" > "$work/both.json"
run both "$(level_frame 450)" "$work/both.json"

$cells grid "$work/start.png" > "$work/start.txt"
$cells grid "$work/first.png" > "$work/first.txt"
$cells grid "$work/both.png" > "$work/both.txt"
for shot in first both; do
    if grep -q "?" "$work/$shot.txt"; then echo "the board did not settle after $shot:"; cat "$work/$shot.txt"; exit 1; fi
done
if cmp -s "$work/start.txt" "$work/first.txt"; then echo "the first move changed nothing"; exit 1; fi
if cmp -s "$work/first.txt" "$work/both.txt"; then echo "the second move was not taken: input stayed locked"; exit 1; fi
$cells band "$work/start.png" "$work/first.png" || { echo "the first move was not counted"; exit 1; }
$cells band "$work/first.png" "$work/both.png" || { echo "the second move was not counted"; exit 1; }
echo "board move: two scripted moves on seeded level 1 settled, unlocked and counted"
