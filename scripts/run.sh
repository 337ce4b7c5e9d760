#!/usr/bin/env bash
# Builds everything and starts the slideshow on the bundled sample pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/app/DODave ]; then
  exec build/release/app/DODave "$@"
fi
# Until the slideshow exists: render a transition of every built style.
exec ./scripts/render-demo.sh build/release "$@"
