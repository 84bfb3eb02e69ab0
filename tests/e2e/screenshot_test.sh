#!/bin/sh
# A short headless run writes a screenshot of the loading screen over the boot
# scene; it must match the stored reference within a small tolerance. Start-up
# is over within a few frames (the terms menu then shows), so the picture is
# taken after the first frame, while the loading screen is up.
set -eu
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 1 --data-dir "$work/data" --screenshot "$work/shot.png"
python3 "$here/compare_png.py" "$work/shot.png" "$here/reference/loading_screen.png"
