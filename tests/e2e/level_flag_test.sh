#!/bin/sh
# The developer flag --level N: a level that ships opens headless without an
# error line; a level that does not ship is refused with exit code 1.
set -eu
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --level 3 --frames 5 --data-dir "$work/data" 2> "$work/ok.txt" || { cat "$work/ok.txt"; exit 1; }
if grep -q "\[error\]" "$work/ok.txt"; then cat "$work/ok.txt"; exit 1; fi
if "$game" --headless --level 7 --frames 5 --data-dir "$work/data" 2> "$work/missing.txt"; then
    echo "a missing level started"; exit 1
fi
grep -q "There is no level 7 (Levels/7)" "$work/missing.txt" || { cat "$work/missing.txt"; exit 1; }
if "$game" --level 0 2> "$work/zero.txt"; then echo "--level 0 was taken"; exit 1; fi
echo "level flag: level 3 opens, level 7 and 0 are refused"
