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
cmake --build build/fuzz -j "$jobs" --target fadrix_decode_fuzzer
mkdir -p build/fuzz/findings build/fuzz/corpus/decode
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Slow or memory-hungry inputs are the helper's deadline and limits to
# handle; here they count only when far beyond them.
fuzzer=build/fuzz/tests/fuzz/fadrix_decode_fuzzer
limits=(-timeout=30 -rss_limit_mb=4096 -max_len=65536)
"$fuzzer" build/fuzz/corpus/decode tests/fuzz/decode -max_total_time="$seconds" "${limits[@]}" \
  -artifact_prefix=build/fuzz/findings/decode- -print_final_stats=1
if [ "$keep" = 1 ]; then
  "$fuzzer" -merge=1 tests/fuzz/decode build/fuzz/corpus/decode "${limits[@]}"
fi
