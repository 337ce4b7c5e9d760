#!/usr/bin/env bash
# Installs what building, running, testing and packaging Fadrix need (Debian 12).
# Runs as root, or as a user who may use sudo; says what to do otherwise.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libpixman-1-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev libgl1-mesa-dri libxcb-shm0-dev
  libjpeg-dev libwmf-dev libexpat1-dev libemf2svg-dev zlib1g-dev libglib2.0-dev libseccomp-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  clang libclang-rt-dev
  fonts-urw-base35
  xvfb xauth imagemagick xdotool fonts-wqy-microhei fonts-dejavu-core
  dbus-daemon
  file dpkg-dev appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "deps.sh: Fadrix builds on Debian 12 with apt-get, which this system lacks." >&2
  echo "Install these packages (Debian names) and run this again: ${missing[*]}" >&2
  exit 1
fi
# sudo starts with a clean environment: the frontend goes on its command line.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  cat >&2 <<MSG
deps.sh: ${#missing[@]} Debian packages are missing, and installing them needs
root, but this user is not root and sudo is not installed. Either install them
as root once:

  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'

or, as root, install sudo and give this user the right to use it
('apt-get install sudo && adduser $(id -un) sudo', then log in again),
and run this command again.
MSG
  exit 1
fi
echo "deps.sh: installing ${#missing[@]} Debian packages: ${missing[*]}"
if ! { "${as_root[@]}" apt-get update &&
       "${as_root[@]}" apt-get install -y --no-install-recommends \
         -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"; }; then
  cat >&2 <<MSG
deps.sh: installing the packages failed (see above). If sudo refused this
user, ask someone with root to run:

  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}
MSG
  exit 1
fi
