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
llvm-nm-14 --undefined-only --just-symbol-name "${objects[@]}" 2>/dev/null | grep . | sort -u \
  > "$table.imported"
llvm-nm-14 --defined-only --extern-only --just-symbol-name "${objects[@]}" 2>/dev/null | grep . |
  sort -u > "$table.defined"
{
  echo "# The framework and runtime symbols the libraries import, copied from symbols.tsv of the"
  echo "# SDK tables by tools/macos-symbols.sh; do not edit."
  echo "# symbol	framework or library	install name"
  awk -F'\t' 'NR == FNR { wanted[$1]; next } !/^#/ && ($1 in wanted)' "$table.imported" \
    "$sdk/symbols.tsv" | sort
} > "$table.new"
mv "$table.new" "$table"
wc -l "$table"

# What no table has: the link fails on each until it has a row.
libsystem="$root/build/macos-toolchain/zig-0.11.0/lib/libc/darwin/libSystem.13.tbd"
{
  grep -hv '^#' "$table" "$(dirname "$table")/cxx-runtime.tsv" | cut -f1
  tr " ,[]'" '\n\n\n\n\n' < "$libsystem" | grep .
  cat "$table.defined"
} | sort -u > "$table.known"
comm -23 "$table.imported" "$table.known" > "$table.unknown"
if [ -s "$table.unknown" ]; then
  echo "in no table (a C++ library symbol gets a row in cxx-runtime.tsv with its reason):" >&2
  sed 's/^/  /' "$table.unknown" >&2
fi
rm -f "$table.imported" "$table.defined" "$table.known" "$table.unknown"
