#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise it
# prints the exact command to run and stops.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libbullet-dev librecast-dev libsdl2-dev libimgui-dev libopenal-dev libglm-dev
  nlohmann-json3-dev libstb-dev libepoxy-dev libgtest-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdotool
  clang-14 libclang-rt-14-dev
  # The arm64 build (the phone's processor): Debian's cross toolchain, the arm64 builds
  # of the libraries beside the machine's own (multiarch), and qemu to run what it makes.
  crossbuild-essential-arm64 qemu-user-static
  libbullet-dev:arm64 librecast-dev:arm64 libgtest-dev:arm64 libbenchmark-dev:arm64
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Nightwave needs these Debian packages. Install them with:" >&2
  echo "  sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
apt-get update -q
apt-get install -y -q "${missing[@]}"
