#!/bin/bash
# A sector's history with its chronicle, built and written on two cores (polisium --batch,
# which writes .col, .con, .emp, .chr and the colony marks in one commit), then the chronicle
# read back and printed whole. Targets on the 200-parsec density-8 sector: the build and
# write under 2 s, .chr under 50 MB.
# It writes the sector, so it runs on a copy in a temporary folder, removed at the end.
# Usage: bench/chronicle.sh SECTOR_BASE [BUILD_DIR]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
cmake --build "$build" --target polisium -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1".sun "$1".pln "$1".mon "$1".aln "$1".nam "$work"/
base="$work/$(basename "$1")"
: > "$base.col"; : > "$base.con"; : > "$base.emp"; : > "$base.cmt"
cat "$base".sun "$base".pln "$base".mon "$base".aln >/dev/null  # warm the cache
cores="taskset -c 0,1"
command -v taskset >/dev/null || cores=""
for round in 1 2 3; do
    s=$(date +%s.%N)
    line=$($cores "$build/bin/polisium" --batch --force --seed 1 "$base")
    echo "round $round: build and write $(echo "$(date +%s.%N) - $s" | bc) s wall ($line)"
done
echo ".chr: $(stat -c %s "$base.chr") bytes"
s=$(date +%s.%N)
lines=$("$build/bin/polisium" --chronicle "$base" | wc -l)
echo "polisium --chronicle: $lines lines in $(echo "$(date +%s.%N) - $s" | bc) s"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "peak: %M KB" $cores "$build/bin/polisium" --batch --force --seed 1 "$base" >/dev/null
fi
