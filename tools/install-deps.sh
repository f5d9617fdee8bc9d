#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
set -euo pipefail

packages=(g++ clang cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  nlohmann-json3-dev libwebp-dev python3)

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
