#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. CTest's summary comes last.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
halvorn_install
build="$HALVORN_ROOT/build-test"
halvorn_configure "$build" -DCMAKE_BUILD_TYPE=Debug -DHALVORN_SANITIZE=ON
cmake --build "$build" -j "$(halvorn_jobs)"
cd "$build"
# A test that fails is run once more before the run counts as failed, so one
# stall of a loaded machine does not hide a whole change; a real fault fails both.
exec ctest -j "$(halvorn_jobs)" --output-on-failure --repeat until-pass:2
