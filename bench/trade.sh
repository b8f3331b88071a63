#!/bin/bash
# polisium --trade on a sector: the run at the defaults on two cores (wall time, peak memory,
# where the time goes), then how the search grows with the jump and the longest reach.
# Targets: the 200-parsec density-8 sector under 30 s on two cores and under 1 GB; a 30-parsec
# sector under 0.5 s.
# It writes the sector's trade file, so it runs on a copy in a temporary folder.
# Usage: bench/trade.sh SECTOR_BASE [BUILD_DIR]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
cmake --build "$build" --target polisium -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for e in sun pln mon aln nam col con emp cmt; do [ -e "$1.$e" ] && cp "$1.$e" "$work/"; done
base="$work/$(basename "$1")"
cat "$base".* >/dev/null  # warm the cache
two="taskset -c 0,1"
command -v taskset >/dev/null || two=""
echo "== defaults (jump 6 pc, 6 jumps), two cores"
for round in 1 2 3; do
    /usr/bin/time -f "   wall %e s, processor %U+%S s, peak %M KB" $two "$build/bin/polisium" --trade --profile "$base"
done
echo "== jump and reach (jump pc, longest reach in jumps): summary, then profile"
for j in 4 6 8 10; do
    for h in 3 6 9; do
        echo "-- jump $j, reach $h"
        $two "$build/bin/polisium" --trade --profile --jump "$j" --max-jumps "$h" "$base"
    done
done
