#!/usr/bin/env bash
# Plays the main job twice: with the host, the stand-in and the libraries
# built for aarch64 Linux (preset aarch64-linux) under qemu-aarch64, and with
# the x86_64 release build; then compares every output, the pictures, the
# animation, the glow's state and the log (its folder names aside), byte for
# byte. Exits 1 naming each that differs. Both runs stay in
# build/aarch64-linux/main-job/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install-deps.sh aarch64
for preset in aarch64-linux release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target host frameglass buttonbridge >/dev/null
done

runs="$root/build/aarch64-linux/main-job"
rm -rf "$runs"
mkdir -p "$runs"
play() { # name, then the command that starts the host
  local name="$1"
  shift
  local start=$SECONDS
  XDG_CACHE_HOME="$runs/cache-$name" "$@" --out "$runs/$name" >"$runs/$name.txt" 2>&1 || {
    echo "the $name run failed:" >&2
    tail -5 "$runs/$name.txt" >&2
    exit 1
  }
  echo "$name: $((SECONDS - start)) s"
}
play x86_64 build/release/bin/host
play aarch64 qemu-aarch64-static build/aarch64-linux/bin/host

tools/compare-runs.sh "$runs/x86_64" "$runs/aarch64"
echo "every output is the same on aarch64 as on x86_64"
