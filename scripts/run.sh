#!/usr/bin/env bash
# Builds the slideshow DODave (and only what it needs) and starts it: on the
# bundled sample pictures, or on the folder given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target DODave
# Without an argument DODave shows the sample pictures of build/release/app/Photos.
exec build/release/app/DODave "$@"
