#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a plain build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and a ThreadSanitizer
# build of the headless core and its tests, then a minute of each fuzz target
# (a finding fails the run). Headless: Qt's offscreen platform.
# Every suite runs even when an earlier one fails; the failures are listed at
# the end and the exit status is non-zero if there was any.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh || exit 1
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The same results whatever the user's language: C.UTF-8 is on every Debian.
unset LANGUAGE
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

failures=()
run_suite() {  # build-folder cmake-options...
  local dir=$1; shift
  echo "=== $dir"
  if ! cmake -S . -B "$dir" -G Ninja "$@" >/dev/null; then
    failures+=("$dir: configuring failed"); return
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    failures+=("$dir: building failed"); return
  fi
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 | tee "$dir/ctest.log"; then
    failures+=("$dir: tests failed:")
    # ctest's summary names each failed test on a line of its own.
    while IFS= read -r line; do
      line=${line#"${line%%[![:space:]]*}"}
      [ -n "$line" ] && failures+=("  $line")
    done < <(sed -n '/The following tests FAILED:/,$p' "$dir/ctest.log" | sed '1d;/^Errors while running CTest/d')
  fi
}

run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DFADRIX_SANITIZE=address,undefined -DFADRIX_BUILD_BENCH=OFF
run_suite build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFADRIX_SANITIZE=thread \
  -DFADRIX_BUILD_APP=OFF -DFADRIX_BUILD_TOOLS=OFF -DFADRIX_BUILD_BENCH=OFF
echo "=== fuzzing"
./scripts/fuzz.sh 60 || failures+=("fuzzing: a finding, or the fuzz build failed (see build/fuzz/findings/)")

if [ ${#failures[@]} -gt 0 ]; then
  echo
  echo "FAILED:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "All tests passed."
