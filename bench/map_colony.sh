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
base=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs a command under /usr/bin/time; prints "WALL CPU PEAK_KB" (CPU is user + system).
timed() {
  /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "$@" >"$tmp/out"
  awk '{ printf "%.2f %.2f %d", $1, $2 + $3, $4 }' "$tmp/time"
}

# The files a step reads (those that exist), read twice with cat: the second, warm read is
# the reference.
cat_time() {
  files=
  for e in "$@"; do [ -f "$base.$e" ] && files="$files $base.$e"; done
  cat $files >/dev/null
  /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" cat $files >/dev/null
  awk '{ printf "%.2f %.2f %d", $1, $2 + $3, $4 }' "$tmp/time"
}

# step NAME "FILE EXTENSIONS" ARGS...
step() {
  name=$1 exts=$2
  shift 2
  ref=$(cat_time $exts)
  run=$(timed "$bench" "$base" "$@")
  echo "$ref $run" | awk -v name="$name" -v exts="$exts" '{
    printf "%s: %.2f s wall, %.2f s CPU, %d MB peak\n", name, $4, $5, $6 / 1024
    printf "  cat of its files (%s), warm: %.2f s wall, %.2f s CPU\n", exts, $1, $2
    printf "  ratio: %.1fx the read (wall)\n", $4 / $1 }'
  cat "$tmp/out"
}

step main_map "sun pln mon aln col con emp nam" map
[ "${MAP_ONLY:-0}" = 1 ] && exit 0
step main_colony "sun pln mon aln" colony
