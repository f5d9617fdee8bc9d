#!/usr/bin/env bash
# The main job: builds the host and both libraries, then runs the host's
# default run. Arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target host frameglass buttonbridge >/dev/null
exec build/release/bin/host "$@"
