#!/bin/sh
# Sector report and colony generation on a big sector, each beside the time to read the
# files it reads (target: within twice that).
# Make the sector first, e.g. the 200-parsec density-8 one:
#   build/bin/vandor-cli --quiet --size 200 --density 8 --seed 1 "${TMPDIR:-/tmp}/sector"
# Usage: bench/map_colony.sh SECTOR_BASE [BUILD_DIR]
# Colony generation rewrites the sector's .col and .con and marks its worlds; MAP_ONLY=1 leaves
# the sector untouched. The report is written under TMPDIR.
set -e
bench=$("$(dirname "$0")/build_bench.sh" "$2")
read_all() {
  start=$(date +%s.%N)
  for e in sun pln mon aln col con emp nam; do [ -f "$1.$e" ] && cat "$1.$e"; done >/dev/null
  echo "reading the sector's files: $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s"
}
read_all "$1"
"$bench" "$1" map
[ "${MAP_ONLY:-0}" = 1 ] && exit 0
"$bench" "$1" colony
