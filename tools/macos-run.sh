#!/usr/bin/env bash
# Runs the shipped bytes: builds the macOS dylibs and the host, plays the main
# job from one architecture's slices through the host's Mach-O loader and
# compares every file it writes with the .so run, byte for byte (the CTest
# tests labelled macho, which also run the export tests on the slices).
# Exits non-zero on any difference.
#
#   tools/macos-run.sh x86_64    natively, on an x86_64 machine
#   tools/macos-run.sh arm64     with the host built for aarch64 Linux, under
#                                qemu-aarch64: the main job only, from the
#                                slices and from the .so files built for
#                                aarch64, both at once
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
arch="${1:-}"
case "$arch" in
x86_64)
  [ "$(uname -m)" = x86_64 ] || { echo "the x86_64 slices run on an x86_64 machine" >&2; exit 2; }
  ;;
arm64) ;;
*)
  echo "usage: tools/macos-run.sh x86_64|arm64" >&2
  exit 2
  ;;
esac
jobs="${MACOS_RUN_JOBS:-6}"
cd "$root"
tools/macos-build.sh
if [ "$arch" = arm64 ]; then
  tools/install-deps.sh aarch64
  cmake --preset aarch64-linux >/dev/null
  cmake --build --preset aarch64-linux -j"$jobs" --target host frameglass buttonbridge >/dev/null
  runs="$root/build/aarch64-linux/macho-run"
  rm -rf "$runs"
  mkdir -p "$runs"
  start=$SECONDS
  play() { # name, then the host's arguments before --out
    local name="$1"
    shift
    XDG_CACHE_HOME="$runs/cache-$name" qemu-aarch64-static build/aarch64-linux/bin/host "$@" \
      --out "$runs/$name" >"$runs/$name.txt" 2>&1
  }
  play so &
  so=$!
  play macho --macho "$root/build/macos/lib" &
  macho=$!
  failed=0
  wait $so || { echo "the .so run failed:"; tail -5 "$runs/so.txt"; failed=1; }
  wait $macho || { echo "the run from the slices failed:"; tail -5 "$runs/macho.txt"; failed=1; }
  echo "both runs: $((SECONDS - start)) s"
  [ $failed = 0 ]
  tools/compare-runs.sh "$runs/so" "$runs/macho"
  cmp -s <(sed "s|$runs/so|OUT|g" "$runs/so.txt") <(sed "s|$runs/macho|OUT|g" "$runs/macho.txt") ||
    { echo "differs: what the host printed"; exit 1; }
  echo "the arm64 slices write every output as the .so files do"
  exit 0
fi
tools/install-deps.sh
# The release tree, which from then on runs the macho tests with the rest.
cmake --preset release -DMACOS_DYLIBS="$root/build/macos/lib" >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -L macho -j"$jobs" --output-on-failure
