#!/bin/sh
# The game in a real window under Xvfb: it starts, draws, takes a screenshot
# and quits when its input script says so, long before its frame limit.
set -eu
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo '[{"frame": 30, "type": "quit"}]' > "$work/input.json"
unset SDL_VIDEODRIVER
# The X11, D-Bus and GL driver libraries SDL loads keep allocations of their
# own until exit; leak checks of our code are the headless tests' job.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start=$(date +%s)
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --frames 3000 --input "$work/input.json" --data-dir "$work/data" --screenshot "$work/shot.png"
elapsed=$(( $(date +%s) - start ))
test -s "$work/shot.png" || { echo "no screenshot"; exit 1; }
# A portrait PNG: width below height.
python3 - "$work/shot.png" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", d[16:24])
print(f"window screenshot {w}x{h}")
sys.exit(0 if d[:8] == b"\x89PNG\r\n\x1a\n" and 0 < w < h else 1)
PY
# 3000 frames at 30 a second would take 100 s; the scripted quit ends it early.
test "$elapsed" -lt 60 || { echo "the scripted quit did not end the run ($elapsed s)"; exit 1; }
