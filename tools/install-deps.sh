#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet. With
# aarch64, also what the aarch64-linux preset needs: the cross compiler, qemu
# to run what it builds, and the arm64 packages of what the host links.
set -euo pipefail

packages=(g++ clang cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  nlohmann-json3-dev libwebp-dev python3)
if [ "${1:-}" = aarch64 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user-static libstdc++6:arm64 libcairo2-dev:arm64
    libwebp-dev:arm64 libpng-dev:arm64)
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    [ "$(id -u)" -ne 0 ] && add="sudo dpkg" || add="dpkg"
    $add --add-architecture arm64
  fi
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
# The Node.js example needs node and npm; any that are on the PATH will do.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
