#!/usr/bin/env bash
# Flat map benchmark: the SVG of a whole 200 x 200 sector and a booklet of 24 subsector pages,
# for a flat sector and for one layer of a 200-parsec cube, on two cores.
#   bench/maps.sh                     a flat 200 x 200 and a 200-parsec cube, density 8, in the
#                                     temporary folder, generated (with civilisations) when missing
#   FLAT=path/base CUBE=path/base bench/maps.sh   other sectors; ZLO/ZHI choose the cube's slab
# Targets: SVG under 1 s, booklet PDF under 5 s. The map is loaded once per line of figures;
# each figure is wall time with processor time beside it (the honest one on a shared machine).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
tmp="${TMPDIR:-/tmp}"
flat="${FLAT:-$tmp/maps-bench/flat}"
cube="${CUBE:-$tmp/maps-bench/cube}"
zlo="${ZLO:-100}"
zhi="${ZHI:-100}"

cmake --build "$build" --target chart-bench chartout vandor-cli polisium -j2 >/dev/null
mkdir -p "$(dirname "$flat")" "$(dirname "$cube")"
if [[ ! -f "$flat.sun" ]]; then
    "$build/bin/vandor-cli" --seed 5 --size 200 --density 8 --2d --names --quiet "$flat"
    "$build/bin/polisium" --batch --seed 5 "$flat" >/dev/null
fi
if [[ ! -f "$cube.sun" ]]; then
    "$build/bin/vandor-cli" --seed 11 --size 200 --density 8 --quiet "$cube"
fi

work="$(mktemp -d "$tmp/maps-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
pin=(taskset -c 0,1)
command -v taskset >/dev/null || pin=()

echo "flat sector $flat"
"${pin[@]}" "$build/bin/chart-bench" "$flat" "$work" 2>/dev/null
echo "cube $cube, layers $zlo to $zhi"
"${pin[@]}" "$build/bin/chart-bench" "$cube" "$work" "$zlo" "$zhi" 2>/dev/null
echo "chartout end to end (flat): map-svg, booklet of every subsector, sector files"
/usr/bin/time -f "  %e s wall, %U s user, %S s system, %M KB peak" "${pin[@]}" "$build/bin/chartout" --force \
    --format map-svg,booklet,sector "$flat" "$work/out" 2>&1 >/dev/null | grep -v XDG_RUNTIME || true
