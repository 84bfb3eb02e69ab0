#!/usr/bin/env bash
# Installs what is missing, builds the game, and plays it: in a window when a
# display exists, headless otherwise. Extra arguments go to the game.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
halvorn_install
build="$HALVORN_ROOT/build"
halvorn_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORN_TESTS=OFF -DHALVORN_BENCH=OFF
cmake --build "$build" --target game -j "$(halvorn_jobs)"
args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing headless for 10 seconds of game time."
  args=(--headless --seconds 10)
fi
exec "$build/app/game" --content-dir "$HALVORN_ROOT/content" "${args[@]}" "$@"
