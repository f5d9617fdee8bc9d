#!/usr/bin/env bash
# Copies into tests/sdk/data/ the rows of the SDK tables that the SDK check
# needs: the classes and protocols a run of every export names (receivers,
# the superclasses of the libraries' own classes, what a private class stands
# for, the owners of the amendments), their superclasses and every protocol
# they adopt, and the methods of those under the selectors the run names.
# Run it after a build when the libraries send or the stand-in registers
# something new, and commit what it changes:
#
#   tools/sdk-subset.sh [BUILD_DIR [SDK_DIR]]
#
# BUILD_DIR is a built tree (default build/default), SDK_DIR the tables
# (default ../shared/sdk beside the project).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
sdk="$(cd "${2:-$root/../shared/sdk}" && pwd)"
data="$root/tests/sdk/data"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
FRAMEGLASS_RUNTIME_LOG="$log" XDG_CACHE_HOME="$build/test-cache" "$build/bin/every_export" >/dev/null

awk -v out="$data" '
  function add(name) { if (name != "" && !(name in wanted)) { wanted[name]; changed = 1 } }
  function addList(list,   n, i, items) {
    gsub(/<[^<>]*>/, "", list)  # NSDictionary<KeyType,ObjectType> is NSDictionary
    n = split(list, items, ",")
    for (i = 1; i <= n; i++) add(items[i])
  }
  function keep(table, line) { rows[table, ++count[table]] = line }
  source == "log" && ($1 == "send" || $1 == "method" || $1 == "own") {
    name = $2; sub(/^\+/, "", name); add(name); selectors[$3]
  }
  source == "log" && $1 == "class" { add($3) }
  source == "private-classes" && !/^#/ { add($2) }
  source == "private-selectors" && !/^#/ { add($1) }
  source == "amendments" && !/^#/ { add($1) }
  source == "classes" { keep("classes", $0); if (!/^#/) superclasses[$1] = $2 }
  source == "conformances" { keep("conformances", $0); if (!/^#/) protocols[$1] = $2 }
  source == "methods" { keep("methods", $0) }
  END {
    for (changed = 1; changed;) {
      changed = 0
      for (name in wanted) {
        if (name in superclasses) addList(superclasses[name])
        if (name in protocols) addList(protocols[name])
      }
    }
    split("classes conformances methods", tables, " ")
    for (t = 1; t <= 3; t++) {
      table = tables[t]
      file = out "/" table ".tsv"
      print "# The rows the SDK check needs, copied from " table ".tsv of the SDK tables by" > file
      print "# tools/sdk-subset.sh; do not edit." > file
      for (i = 1; i <= count[table]; i++) {
        line = rows[table, i]
        split(line, fields, "\t")
        if (line ~ /^#/ || (fields[1] in wanted && (table != "methods" || fields[3] in selectors)))
          print line > file
      }
      close(file)
    }
  }
' source=log FS=' ' "$log" \
  source=private-classes FS='\t' "$data/private-classes.tsv" \
  source=private-selectors "$data/private-selectors.tsv" \
  source=amendments "$data/amendments.tsv" \
  source=classes "$sdk/classes.tsv" \
  source=conformances "$sdk/conformances.tsv" \
  source=methods "$sdk/methods.tsv"

wc -l "$data"/classes.tsv "$data"/conformances.tsv "$data"/methods.tsv | sed '$d'
