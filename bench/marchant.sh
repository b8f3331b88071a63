#!/bin/bash
# marchant --batch (raise the forces, fight the wars, write them) on a big sector that has its
# civilisations. Target: under 3 s and 300 MB on the 200-parsec density-8 sector.
# It writes the sector (the forces files, and the chronicle's battles when there is one), so
# it runs on a copy in a temporary folder, removed at the end; the big planet and moon files,
# only read, are linked rather than copied.
# Usage: bench/marchant.sh SECTOR_BASE [BUILD_DIR]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
cmake --build "$build" --target marchant -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for e in sun aln nam col con emp cmt chr; do
    if [ -e "$1.$e" ]; then cp "$1.$e" "$work/"; fi
done
src=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
ln -s "$src.pln" "$work/$(basename "$1").pln"
ln -s "$src.mon" "$work/$(basename "$1").mon"
base="$work/$(basename "$1")"
cat "$src".pln "$base".aln "$base".col >/dev/null  # warm the cache
for round in 1 2 3; do
    /usr/bin/time -f "round $round: %e s wall, %U s user, %S s system, %M KB peak" \
        "$build/bin/marchant" --batch --force --seed "$round" "$base"
done
