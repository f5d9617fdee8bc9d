#!/usr/bin/env bash
# Checks the universal Mac libraries as a Mac's loader would take them, each
# slice on its own, and fails on the first library that is not right:
#
#   tools/macos-check.sh build/macos/lib/libframeglass.dylib ...
#
# - exports are exactly the functions its header declares;
# - every imported symbol is bound, two-level, to the library that exports it
#   by the project's symbol tables (libSystem's: the Zig release's stub);
# - the load commands name only the libraries of those tables;
# - its own install name is @rpath/<file>, its version the project's;
# - built for macOS 15.0 with the 15.0 SDK;
# - each slice carries an ad-hoc signature whose page hashes match;
# - every unwind entry of __eh_frame describes code in __text;
# - its .dSYM, if any, has the slices' UUIDs.
# It prints each slice's size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tables="$root/cmake/toolchains/macos-cross"
libsystem_stub="$root/build/macos-toolchain/zig-0.11.0/lib/libc/darwin/libSystem.13.tbd"
version="$(sed -n 's/^project(frameglass VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*" >&2
  exit 1
}

# A library's short name, as the tools print it: AppKit, libobjc, libc++.
short_name() { basename "$1" | sed 's/\..*//'; }

# symbol <TAB> short name of the library that exports it, per the tables.
awk -F'\t' '!/^#/ && NF >= 3 { n = $3; sub(/.*\//, "", n); sub(/\..*/, "", n); print $1 "\t" n }' \
  "$tables/symbols.tsv" "$tables/cxx-runtime.tsv" > "$work/owners"
tr ' ,[]' '\n\n\n\n' < "$libsystem_stub" | tr -d "'" | grep . | sort -u |
  sed 's/$/\tlibSystem/' >> "$work/owners"
grep -v '^#' "$tables/libraries.tsv" | cut -f2 | sort -u > "$work/allowed-libraries"

check_slice() {
  local dylib="$1" arch="$2" name header macro
  name="$(basename "$dylib" .dylib)"
  name="${name#lib}"
  header="$root/include/$name.h"
  macro="$(echo "$name" | tr '[:lower:]' '[:upper:]')_EXPORT"
  local slice="$work/$name-$arch"
  llvm-lipo-14 "$dylib" -thin "$arch" -output "$slice"
  local where="$name ($arch)"

  # Exports: the header's functions, nothing else.
  grep "^$macro " "$header" | sed -E 's/^[^(]*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(.*/_\1/' |
    sort > "$work/declared"
  llvm-nm-14 --extern-only --defined-only --just-symbol-name "$slice" | sort > "$work/exported"
  diff -u "$work/declared" "$work/exported" > "$work/diff" ||
    fail "$where: exports differ from $header's functions:$(echo; cat "$work/diff")"

  # Imports: each bound two-level to the library that exports it.
  llvm-otool-14 -hv "$slice" | grep -q TWOLEVEL || fail "$where: not a two-level namespace image"
  llvm-nm-14 --undefined-only -m "$slice" |
    sed -nE 's/^ *\(undefined\) (weak )?external ([^ ]+) \(from ([^)]+)\)$/\2\t\3/p' |
    sort > "$work/bound"
  local imported
  imported="$(llvm-nm-14 --undefined-only --just-symbol-name "$slice" | wc -l)"
  [ "$imported" -eq "$(wc -l < "$work/bound")" ] ||
    fail "$where: symbols without a library: $(llvm-nm-14 --undefined-only -m "$slice" | grep -v '(from ')"
  local symbol library owners
  while IFS=$'\t' read -r symbol library; do
    owners="$(awk -F'\t' -v s="$symbol" '$1 == s { print $2 }' "$work/owners" | sort -u)"
    [ -n "$owners" ] || fail "$where: $symbol is in no symbol table"
    grep -qx "$library" <<< "$owners" || fail "$where: $symbol bound to $library, exported by $owners"
  done < "$work/bound"

  # Load commands: only the tables' libraries.
  llvm-otool-14 -L "$slice" | tail -n +2 | awk '{ print $1 }' > "$work/linked"
  local own
  own="$(head -1 "$work/linked")"
  [ "$own" = "@rpath/lib$name.dylib" ] || fail "$where: install name $own"
  tail -n +2 "$work/linked" | sort > "$work/loaded"
  comm -23 "$work/loaded" "$work/allowed-libraries" > "$work/unknown"
  [ ! -s "$work/unknown" ] || fail "$where: loads libraries no table names: $(cat "$work/unknown")"
  llvm-otool-14 -L "$slice" | sed -n 2p | grep -q "current version $version)" ||
    fail "$where: current version is not $version: $(llvm-otool-14 -L "$slice" | sed -n 2p)"

  # Platform, minimum OS and SDK.
  local build
  build="$(llvm-otool-14 -l "$slice" | grep -A4 'cmd LC_BUILD_VERSION' | awk '{ print $1, $2 }' |
    tr '\n' ' ')"
  grep -q 'platform macos sdk 15.0 minos 15.0' <<< "$build" ||
    fail "$where: build version is $build, not macos, minimum 15.0, SDK 15.0"

  check_signature "$slice" "$where"
  check_eh_frame "$slice" "$where"
  echo "$where: $(stat -c %s "$slice") bytes, $(wc -l < "$work/exported") exports," \
    "$imported imports from $(wc -l < "$work/loaded") libraries"
}

# Each FDE of __eh_frame covers a range of __text: ld64.lld 14 wrote ones that
# point into __eh_frame itself, which a Mac's unwinder takes for code.
check_eh_frame() {
  local slice="$1" where="$2" text start end
  text="$(llvm-otool-14 -l "$slice" | grep -A4 'sectname __text$' | awk '$1 == "addr" || $1 == "size" { print $2 }' | xargs)"
  read -r start end <<< "$text"
  end=$((start + end))
  llvm-dwarfdump-14 --eh-frame "$slice" | sed -nE 's/.* FDE .*pc=([0-9a-f]+)\.\.\.([0-9a-f]+).*/\1 \2/p' > "$work/fdes"
  local low high
  while read -r low high; do
    (( 0x$low >= start && 0x$high <= end && 0x$low < 0x$high )) ||
      fail "$where: an __eh_frame entry covers 0x$low...0x$high, outside __text ($(printf '0x%x...0x%x' "$start" "$end"))"
  done < "$work/fdes"
  echo "$where: $(wc -l < "$work/fdes") __eh_frame entries, all in __text"
}

# Big-endian 32-bit number at a byte offset of a file.
be32() { od -An -tx1 -j "$2" -N4 "$1" | tr -d ' \n' | sed 's/^/0x/' | xargs printf '%d'; }

# The ad-hoc signature's code directory hashes each page of the slice up to
# its code limit; every hash must match the page as it is now.
check_signature() {
  local slice="$1" where="$2" dataoff
  dataoff="$(llvm-otool-14 -l "$slice" | grep -A3 'cmd LC_CODE_SIGNATURE' | awk '$1 == "dataoff" { print $2 }')"
  [ -n "$dataoff" ] || fail "$where: not signed (no LC_CODE_SIGNATURE)"
  [ "$(be32 "$slice" "$dataoff")" -eq $((0xfade0cc0)) ] || fail "$where: no signature blob"
  local count index directory=""
  count="$(be32 "$slice" $((dataoff + 8)))"
  for ((index = 0; index < count; index++)); do
    if [ "$(be32 "$slice" $((dataoff + 12 + index * 8)))" -eq 0 ]; then
      directory=$((dataoff + $(be32 "$slice" $((dataoff + 16 + index * 8)))))
    fi
  done
  [ -n "$directory" ] || fail "$where: signature without a code directory"
  [ "$(be32 "$slice" "$directory")" -eq $((0xfade0c02)) ] || fail "$where: bad code directory"
  local flags hash_offset slots limit hash_size hash_type page_shift
  flags="$(be32 "$slice" $((directory + 12)))"
  hash_offset="$(be32 "$slice" $((directory + 16)))"
  slots="$(be32 "$slice" $((directory + 28)))"
  limit="$(be32 "$slice" $((directory + 32)))"
  read -r hash_size hash_type _ page_shift < <(od -An -tu1 -j $((directory + 36)) -N4 "$slice")
  [ $((flags & 0x2)) -ne 0 ] || fail "$where: signature is not ad hoc"
  [ "$hash_type" -eq 2 ] && [ "$hash_size" -eq 32 ] || fail "$where: code hashes are not SHA-256"
  local pages="$work/pages"
  rm -rf "$pages"
  mkdir "$pages"
  head -c "$limit" "$slice" | split -a 6 -b $((1 << page_shift)) - "$pages/"
  [ "$(find "$pages" -type f | wc -l)" -eq "$slots" ] || fail "$where: $slots hashes for the pages"
  (cd "$pages" && sha256sum -- * | awk '{ print $1 }') > "$work/actual-hashes"
  od -An -tx1 -v -j $((directory + hash_offset)) -N $((slots * 32)) "$slice" | tr -d ' \n' |
    fold -w 64 > "$work/signed-hashes"
  echo >> "$work/signed-hashes"
  diff -q "$work/signed-hashes" "$work/actual-hashes" >/dev/null ||
    fail "$where: the signature's page hashes do not match the code"
}

for dylib in "$@"; do
  archs="$(llvm-lipo-14 -archs "$dylib" | xargs)"
  [ "$archs" = "x86_64 arm64" ] || fail "$dylib: architectures are '$archs', not x86_64 and arm64"
  for arch in arm64 x86_64; do
    check_slice "$dylib" "$arch"
  done
  # Its symbol bundle, where there is one, is of these very slices.
  if [ -d "$dylib.dSYM" ]; then
    dwarf="$dylib.dSYM/Contents/Resources/DWARF/$(basename "$dylib")"
    [ "$(llvm-dwarfdump-14 -u "$dylib" | awk '{ print $2, $3 }')" = \
      "$(llvm-dwarfdump-14 -u "$dwarf" | awk '{ print $2, $3 }')" ] ||
      fail "$dylib: its .dSYM is of other slices"
  fi
done
echo "Mac libraries: $# checked, both slices each"
