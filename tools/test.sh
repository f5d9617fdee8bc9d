#!/usr/bin/env bash
# Builds everything and runs the tests. With a preset name (asan, tsan, clang,
# apple-messaging, release) it uses that build instead of the default one.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
