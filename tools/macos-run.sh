#!/usr/bin/env bash
# Runs the shipped bytes: builds the macOS dylibs and the host, plays the main
# job from one architecture's slices through the host's Mach-O loader and
# compares every file it writes with the .so run, byte for byte (the CTest
# tests labelled macho, which also run the export tests on the slices).
# Exits non-zero on any difference.
#
#   tools/macos-run.sh x86_64    natively, on an x86_64 machine
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
arch="${1:-}"
case "$arch" in
x86_64)
  [ "$(uname -m)" = x86_64 ] || { echo "the x86_64 slices run on an x86_64 machine" >&2; exit 2; }
  ;;
*)
  echo "usage: tools/macos-run.sh x86_64" >&2
  exit 2
  ;;
esac
jobs="${MACOS_RUN_JOBS:-6}"
cd "$root"
tools/macos-build.sh
tools/install-deps.sh
# The release tree, which from then on runs the macho tests with the rest.
cmake --preset release -DMACOS_DYLIBS="$root/build/macos/lib" >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -L macho -j"$jobs" --output-on-failure
