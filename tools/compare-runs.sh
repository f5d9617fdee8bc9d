#!/usr/bin/env bash
# Compares two runs' output folders byte for byte, the log with each run's
# folder name set aside; names each file that differs or is in one run only,
# and exits 1 if any does.
#
#   tools/compare-runs.sh FIRST SECOND
set -euo pipefail
first="$1"
second="$2"
differ=0
for name in $( (ls "$first"; ls "$second") | sort -u); do
  if [ ! -e "$first/$name" ] || [ ! -e "$second/$name" ]; then
    echo "in one run only: $name"
    differ=1
  elif [ "$name" = log.txt ]; then
    cmp -s <(sed "s|$first|OUT|g" "$first/$name") <(sed "s|$second|OUT|g" "$second/$name") ||
      { echo "differs: $name"; differ=1; }
  elif ! cmp -s "$first/$name" "$second/$name"; then
    echo "differs: $name"
    differ=1
  fi
done
exit $differ
