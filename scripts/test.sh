#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a plain build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and a ThreadSanitizer
# build of the headless core and its tests, then a minute of each fuzz target.
# Headless: Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

run_suite() {  # build-folder cmake-options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DFADRIX_SANITIZE=address,undefined -DFADRIX_BUILD_BENCH=OFF
run_suite build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFADRIX_SANITIZE=thread \
  -DFADRIX_BUILD_APP=OFF -DFADRIX_BUILD_TOOLS=OFF -DFADRIX_BUILD_BENCH=OFF
# Both fuzz targets for a bounded time; a finding fails the run.
./scripts/fuzz.sh 60
echo "All tests passed."
