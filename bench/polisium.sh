#!/bin/bash
# polisium --batch and main_colony on a big sector, against a plain read (cat) of the files
# they read. Targets: polisium --batch under 5 s on the 200-parsec density-8 sector;
# main_colony within twice the time of the read.
# Both write the sector (.col, .con, .emp and the worlds' colony marks), so they run on a
# copy in a temporary folder, removed at the end.
# Usage: bench/polisium.sh SECTOR_BASE [BUILD_DIR]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
cmake --build "$build" --target polisium -j2 >/dev/null
bench=$("$root/bench/build_bench.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1".sun "$1".pln "$1".mon "$1".aln "$1".nam "$work"/
base="$work/$(basename "$1")"
: > "$base.col"; : > "$base.con"; : > "$base.emp"; : > "$base.cmt"

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }
cat "$base".sun "$base".pln "$base".mon "$base".aln >/dev/null  # warm the cache
echo "cat of .sun .pln .mon .aln: $(seconds cat "$base".sun "$base".pln "$base".mon "$base".aln) s"
echo "polisium --batch (fresh sector): $("$build/bin/polisium" --batch --seed 1 "$base")"
echo "polisium --batch --force (replacing): $("$build/bin/polisium" --batch --force --seed 1 "$base")"
"$bench" "$base" colony
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "polisium --batch --force: %e s, %M KB peak" "$build/bin/polisium" --batch --force "$base" >/dev/null
fi
