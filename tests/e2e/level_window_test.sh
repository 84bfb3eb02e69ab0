#!/bin/sh
# A puzzle level entered from the meta game with the developer flag, in a
# real window under Xvfb: the board is drawn (the screenshot's middle holds
# the board's colours, not only the background) and the scripted quit ends
# the run.
set -eu
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(cd "$(dirname "$0")" && pwd)/level_flag.sh"
# A headless boot accepts the terms first (its frames are deterministic, a
# window's taps would land in window pixels), so the window run is a
# returning player's: the level is entered as soon as start-up has finished.
accept_terms > "$work/accept.json"
"$game" --headless --frames 40 --input "$work/accept.json" --data-dir "$work/data" 2> "$work/accept.txt" ||
    { cat "$work/accept.txt"; exit 1; }
# The level opens behind its goals preview, which covers the board's middle
# for 2.4 s; the quit comes well after it has closed (30 frames a second). On
# the wall clock a busy machine only gets further per frame: start-up and the
# entry count frames, everything after them counts time.
echo '[{"frame": 160, "type": "quit"}]' > "$work/input.json"
unset SDL_VIDEODRIVER
# The X11, D-Bus and GL driver libraries SDL loads keep allocations of their
# own until exit; leak checks of our code are the headless tests' job.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --level 2 --frames 3000 --input "$work/input.json" --data-dir "$work/data" \
    --screenshot "$work/shot.png" 2> "$work/log.txt" || { cat "$work/log.txt"; exit 1; }
if grep -q "\[error\]" "$work/log.txt"; then cat "$work/log.txt"; exit 1; fi
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
channels = 4 if colour == 6 else 3
raw = zlib.decompress(idat)
stride = width * channels
# Undo the PNG row filters to read the middle row.
rows, prev = [], bytearray(stride)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][kind]
        line[i] = (line[i] + pred) & 0xFF
    rows.append(line)
    prev = line
middle = rows[height // 2]
colours = {tuple(middle[i:i + 3]) for i in range(0, stride, channels)}
print(f"level window {width}x{height}, {len(colours)} colours across the middle row")
sys.exit(0 if 0 < width < height and len(colours) >= 4 else 1)
PY
