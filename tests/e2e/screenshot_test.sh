#!/bin/sh
# A short headless run writes a screenshot of the loading screen over the boot
# scene; it must match the stored reference within a small tolerance.
set -eu
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 5 --data-dir "$work/data" --screenshot "$work/shot.png"
python3 "$here/compare_png.py" "$work/shot.png" "$here/reference/loading_screen.png"
