#!/usr/bin/env bash
# Renders the middle frame of every style between two generated pictures.
set -euo pipefail
build=${1:-build/release}
out=$build/demo
mkdir -p "$out"
convert -size 480x320 gradient:'#1e3c72'-'#2a5298' "$out/old.png"
convert -size 480x320 plasma:'#f7971e'-'#ffd200' -seed 7 "$out/new.png"
jobs=$out/jobs.txt
: >"$jobs"
for s in $("$build/tools/fadrix-render" --list | cut -f1 | tail -n +2); do
  printf -- '--style %d --progress 50 --old %s --new %s --out %s/style-%03d.png\n' \
    "$s" "$out/old.png" "$out/new.png" "$out" "$s" >>"$jobs"
done
"$build/tools/fadrix-render" --batch "$jobs"
montage "$out"/style-0[0-4]?.png -tile 10x -geometry 160x107+2+2 "$out/overview.png" 2>/dev/null || true
echo "Frames written to $out (overview: $out/overview.png)"
