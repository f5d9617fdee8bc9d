#!/usr/bin/env bash
# Copies into cmake/toolchains/macos-cross/symbols.tsv the rows of the SDK
# tables' symbols.tsv that the Mac build's objects import. Run it after
# tools/macos-build.sh when the libraries use a framework symbol they did not
# use before (the link then fails on it), and commit what it changes:
#
#   tools/macos-symbols.sh [SDK_DIR]
#
# SDK_DIR is the tables (default ../shared/sdk beside the project).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sdk="$(cd "${1:-$root/../shared/sdk}" && pwd)"
table="$root/cmake/toolchains/macos-cross/symbols.tsv"

# Every object of both trees, whether or not the libraries link yet.
for arch in arm64 x86_64; do
  if [ ! -f "$root/build/macos/$arch/Makefile" ]; then
    echo "build/macos/$arch is not configured: run tools/macos-build.sh first" >&2
    exit 1
  fi
  cmake --build "$root/build/macos/$arch" -j"${MACOS_BUILD_JOBS:-6}" -- -k >/dev/null 2>&1 || true
done
mapfile -t objects < <(find "$root/build/macos/arm64" "$root/build/macos/x86_64" -name '*.o' \
  -path '*/CMakeFiles/*' ! -path '*/CMakeFiles/CMakeScratch/*' ! -name 'CMake*')
{
  echo "# The framework and runtime symbols the libraries import, copied from symbols.tsv of the"
  echo "# SDK tables by tools/macos-symbols.sh; do not edit."
  echo "# symbol	framework or library	install name"
  llvm-nm-14 --undefined-only --just-symbol-name "${objects[@]}" 2>/dev/null | sort -u |
    awk -F'\t' 'NR == FNR { wanted[$1]; next } !/^#/ && ($1 in wanted)' - "$sdk/symbols.tsv" |
    sort
} > "$table.new"
mv "$table.new" "$table"
wc -l "$table"
