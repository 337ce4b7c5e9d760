#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a bounded time over its corpus in tests/fuzz/.
#   scripts/fuzz.sh [SECONDS] [--keep]   (default 60 s per target)
# Inputs that reach new code collect in build/fuzz/corpus/; --keep merges
# them into the kept corpus in tests/fuzz/. A crash leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
keep=0
for arg in "$@"; do
  case $arg in
    --keep) keep=1 ;;
    *) seconds=$arg ;;
  esac
done
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DFADRIX_BUILD_FUZZERS=ON -DFADRIX_SANITIZE=address,undefined \
  -DFADRIX_BUILD_TESTS=OFF -DFADRIX_BUILD_BENCH=OFF -DFADRIX_BUILD_TOOLS=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target fadrix_decode_fuzzer fadrix_effects_fuzzer
mkdir -p build/fuzz/findings build/fuzz/corpus/decode build/fuzz/corpus/effects
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run NAME ASAN_OPTIONS LIBFUZZER-OPTIONS...
run() {
  local name=$1 asan=$2; shift 2
  local fuzzer=build/fuzz/tests/fuzz/fadrix_${name}_fuzzer
  ASAN_OPTIONS=$asan "$fuzzer" "build/fuzz/corpus/$name" "tests/fuzz/$name" -max_total_time="$seconds" "$@" \
    -artifact_prefix="build/fuzz/findings/$name-" -print_final_stats=1
  if [ "$keep" = 1 ]; then
    ASAN_OPTIONS=$asan "$fuzzer" -merge=1 "tests/fuzz/$name" "build/fuzz/corpus/$name" "$@"
  fi
}

# Slow or memory-hungry pictures are the helper's deadline and limits to
# handle; here they count only when far beyond them.
run decode detect_leaks=0:allocator_may_return_null=1 -timeout=30 -rss_limit_mb=4096 -max_len=65536
# Wide red zones round the bitmaps: a stray write lands in them.
run effects detect_leaks=1:redzone=512 -timeout=30 -rss_limit_mb=4096 -max_len=256
