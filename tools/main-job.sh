#!/usr/bin/env bash
# The main job: builds the host and both libraries, then runs the host's
# default run in the caller's working directory. Arguments go to the host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  tools/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)" --target host frameglass buttonbridge >/dev/null
)
exec "$root/build/release/bin/host" "$@"
