#!/usr/bin/env bash
# Export benchmark: CSV and JSON Lines of a big sector, with time and peak memory.
#   bench/chartout.sh                  the 200-parsec density-8 sector (about 1 GB) in the
#                                      temporary folder, generated once with vandor-cli when missing
#   SECTOR=path/base bench/chartout.sh another sector; FORMATS="csv jsonl chv" to choose
#   BEFORE=path/to/chartout bench/chartout.sh   also times that build, just before ours, for a ratio
#   WRITE_REF=1 bench/chartout.sh      also times dd writing as many bytes as the export wrote, into
#                                      the same folder: the floor the disk sets on the wall time
# Targets: CSV under 10 s, JSON Lines under 15 s, peak memory under 100 MB.
# Prints per format: seconds, CPU seconds (user + system; the honest figure on a shared
# machine), peak RSS MB, MB written, and the ratio to cat of the files the export reads (to
# /dev/null, timed just before it, so both see the same page cache and the same load).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
tmp="${TMPDIR:-/tmp}"
sector="${SECTOR:-$tmp/chartout-bench-sector/s}"
formats="${FORMATS:-csv jsonl}"
before="${BEFORE:-}"

cmake --build "$build" --target chartout vandor-cli -j2 >/dev/null
if [[ ! -f "$sector.sun" ]]; then
    mkdir -p "$(dirname "$sector")"
    "$build/bin/vandor-cli" --seed 1 --size 200 --density 8 --quiet "$sector"
fi

work="$(mktemp -d "$tmp/chartout-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "sector: $sector ($(du -cm "$sector".sun "$sector".pln "$sector".mon | tail -1 | cut -f1) MB of .sun/.pln/.mon)"
inputs=("$sector".sun "$sector".pln "$sector".mon)
for e in aln col; do [[ -f "$sector.$e" ]] && inputs+=("$sector.$e"); done
# run LABEL BINARY FORMAT: one timed export, its figures on one line.
run() {
    local label="$1" bin="$2" f="$3"
    /usr/bin/time -f "%e" -o "$work/cat.txt" cat "${inputs[@]}" >/dev/null
    read -r catsecs <"$work/cat.txt"
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$bin" --format "$f" "$sector" "$work/$f" >"$work/summary.txt"
    read -r secs user sys kb <"$work/time.txt"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
    ratio=$(awk -v a="$secs" -v b="$catsecs" 'BEGIN { if (b <= 0) b = 0.01; printf "%.1f", a / b }')
    mb=$(du -sm "$work/$f" | cut -f1)
    echo "$label$f: seconds $secs, CPU seconds $cpu, peak RSS MB $((kb / 1024)), MB written $mb, cat seconds $catsecs, export / cat $ratio"
    rm -rf "${work:?}/$f"
}
for f in $formats; do
    [[ -n "$before" ]] && run "before " "$before" "$f"
    run "" "$build/bin/chartout" "$f"
    if [[ -n "${WRITE_REF:-}" ]]; then
        /usr/bin/time -f "%e %S" -o "$work/dd.txt" dd if=/dev/zero of="$work/dd" bs=1M count="$mb" status=none
        read -r ddsecs ddsys <"$work/dd.txt"
        echo "  dd of $mb MB into the same folder: seconds $ddsecs, system CPU seconds $ddsys"
        rm -f "$work/dd"
    fi
done
