#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Idempotent; runs as root or through sudo.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config python3 clang-format-14
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libcurl4-openssl-dev nlohmann-json3-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libgl1-mesa-dri)  # tests: an X server without a window manager, and GL drawn on it
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
