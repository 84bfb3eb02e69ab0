#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz/, then runs each for a bounded
# time (HALVORN_FUZZ_SECONDS, 20 by default) from its seed corpus in
# tests/fuzz/corpus/<target>/. A crash, a sanitizer report, a leak, a hang or
# runaway memory fails the script; the input that did it is kept in
# build-fuzz/artifacts/ and can be replayed with `build-fuzz/fuzz/<target> FILE`.
# Usage: bash tools/fuzz.sh [target...]   (no target: all of them)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
halvorn_install
halvorn_install_packages "${HALVORN_FUZZ_PACKAGES[@]}"

build="$HALVORN_ROOT/build-fuzz"
seconds="${HALVORN_FUZZ_SECONDS:-20}"
halvorn_configure "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHALVORN_FUZZ=ON -DHALVORN_TESTS=OFF -DHALVORN_BENCH=OFF
cmake --build "$build" --target fuzz_targets -j "$(halvorn_jobs)"

mkdir -p "$build/artifacts" "$build/logs"
ran=0
while read -r target dict; do
  [ -n "$target" ] || continue
  if [ $# -gt 0 ] && [[ ! " $* " == *" $target "* ]]; then continue; fi
  seeds="$HALVORN_ROOT/tests/fuzz/corpus/$target"
  if [ ! -d "$seeds" ]; then
    echo "fuzz: $target has no seed corpus in $seeds" >&2
    exit 1
  fi
  # New inputs go to a corpus of the build's own; the repository's seeds stay as they are.
  work="$build/corpus/$target"
  mkdir -p "$work"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1)
  [ -n "$dict" ] && args+=(-dict="$HALVORN_ROOT/tests/fuzz/$dict")
  log="$build/logs/$target.log"
  if ! "$build/fuzz/$target" "${args[@]}" "$work" "$seeds" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "fuzz: $target FAILED after at most ${seconds} s; input kept in $build/artifacts/, log in $log" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "fuzz: $target ran ${runs:-?} inputs in ${seconds} s without a fault"
  ran=$((ran + 1))
done <"$build/fuzz/targets.txt"

if [ "$ran" -eq 0 ]; then
  echo "fuzz: no target ran" >&2
  exit 1
fi
echo "fuzz: all $ran targets held"
