#!/usr/bin/env bash
# Measures how the slideshow's frames reach the screen with camera-size
# pictures: makes twelve 24-megapixel JPEGs (and, as the control, twelve
# pictures of the screen's size), runs the show on a virtual 1920 x 1080
# screen with the program's Step and Delay, and prints the figures: frames,
# frames later than Delay + 5 ms after the one before, lateness, peak memory.
#
#   scripts/measure-show.sh [--seconds N] [--window] [--control] [--pin CPUS] [--keep DIR]
#
# --seconds N  how long each show runs (default 80: about 55 transitions)
# --window     a 1920 x 1080 window instead of full screen
# --control    also run the screen-size pictures, to tell the pictures'
#              share from the machine's
# --pin CPUS   run the show on these processors only (taskset list, 2,3)
# --keep DIR   where the pictures and frame logs stay (default
#              build/measure-show); pictures already there are reused
# The machine's load average and the processor time its hypervisor took
# (steal) go with the figures: other work on the machine shows up as late
# frames.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=80 window="" control=0 pin="" keep=build/measure-show
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --window) window="--window 1920x1080"; shift ;;
    --control) control=1; shift ;;
    --pin) pin=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
  --target fadrix-show-run fadrix-decode fadrix-make-large-pictures >/dev/null
app=build/release/app
mkdir -p "$keep"
"$app/fadrix-make-large-pictures" "$keep/large" --count 12 --size 6000x4000 2>/dev/null
[ "$control" = 1 ] && "$app/fadrix-make-large-pictures" "$keep/screen" --count 12 --size 1920x1080 2>/dev/null

# A display of our own, the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The program's own Step and Delay, as a new user gets them.
step=3 delay=30
# All processors' time in ticks, then the stolen part (the cpu line of /proc/stat).
cpu_ticks() { awk '/^cpu /{print $2+$3+$4+$5+$6+$7+$8+$9, $9}' /proc/stat; }
run() {
  local name=$1 folder=$2
  echo "== $name: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  local prefix=()
  [ -n "$pin" ] && prefix=(taskset -c "$pin")
  local before after
  before=$(cpu_ticks)
  DISPLAY=":$display" "${prefix[@]}" "$app/fadrix-show-run" --frame-log "$keep/$name.log" --seconds "$seconds" \
    --step "$step" --delay "$delay" $window "$folder" 2>/dev/null
  after=$(cpu_ticks)
  echo "$before $after" | awk '{printf "processor time stolen by the hypervisor meanwhile: %.1f %%\n", \
    ($1 == $3) ? 0 : 100 * ($4 - $2) / ($3 - $1)}'
  echo "load average afterwards $(cut -d' ' -f1-3 /proc/loadavg); frame log $keep/$name.log"
}
run "24-megapixel" "$keep/large"
[ "$control" = 1 ] && run "screen-size" "$keep/screen"
exit 0
