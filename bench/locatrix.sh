#!/usr/bin/env bash
# Search benchmark: the index steps (bench/locatrix_bench.cpp), then the whole command line
# against reading the same files with cat.
#   SECTOR=path/base bench/locatrix.sh   (default: the 200-parsec density-8 sector in the
#                                         temporary folder, generated once when missing)
# Targets: open < 2 s (the window's: moons and verdicts follow on another thread), full planet query < 1 s, within-R < 50 ms, route with J = 3 < 1 s,
# peak memory < 500 MB; a full query from the command line within twice the time of cat.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
tmp="${TMPDIR:-/tmp}"
sector="${SECTOR:-$tmp/locatrix-bench-sector/s}"

cmake --build "$build" --target locatrix locatrix-bench vandor-cli -j2 >/dev/null
if [[ ! -f "$sector.sun" ]]; then
    mkdir -p "$(dirname "$sector")"
    "$build/bin/vandor-cli" --seed 1 --size 200 --density 8 --quiet "$sector"
fi
# The reference: the files an index without moons reads. A planets query from the command
# line now reads .pln and the .sun records of its rows, so cat of .pln alone is shown too.
files=()
for ext in sun pln aln col; do [[ -f "$sector.$ext" ]] && files+=("$sector.$ext"); done

"$build/bin/locatrix-bench" "$sector"

work="$(mktemp -d "$tmp/locatrix-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cat "${files[@]}" >/dev/null  # into the page cache for both
cpu() { awk -v u="$1" -v s="$2" 'BEGIN { print u + s }'; }
for run in 1 2 3; do
    /usr/bin/time -f "%e %U %S %M" -o "$work/cat.txt" cat "${files[@]}" >/dev/null
    /usr/bin/time -f "%e %U %S %M" -o "$work/catpln.txt" cat "$sector.pln" >/dev/null
    /usr/bin/time -f "%e %U %S %M" -o "$work/find.txt" \
        "$build/bin/locatrix" --find "find=planets type=Ocean temperature=0..30" "$sector" >"$work/out.csv"
    read -r cs cu csy ck <"$work/cat.txt"
    read -r ps pu psy pk <"$work/catpln.txt"
    read -r fs fu fsy fk <"$work/find.txt"
    echo "run $run: cat ${cs}s (CPU $(cpu "$cu" "$csy")s), cat .pln ${ps}s (CPU $(cpu "$pu" "$psy")s)," \
        "locatrix --find ${fs}s (CPU $(cpu "$fu" "$fsy")s, peak RSS $((fk / 1024)) MB, $(($(wc -l <"$work/out.csv") - 1)) rows)"
done
