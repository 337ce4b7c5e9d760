#!/usr/bin/env bash
# Installs what building, running and testing Fadrix need (Debian 12).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libpixman-1-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
  qt6-tools-dev qt6-l10n-tools libqt6opengl6-dev libgl1-mesa-dri
  libjpeg-dev libwmf-dev libexpat1-dev libemf2svg-dev zlib1g-dev libglib2.0-dev libseccomp-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  clang libclang-rt-dev
  fonts-urw-base35
  xvfb xauth imagemagick xdotool fonts-wqy-microhei fonts-dejavu-core
  dbus-daemon
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
