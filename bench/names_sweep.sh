#!/usr/bin/env bash
# What naming costs a sweep: bench/sweep.sh once without and once with --names on the same
# seed, then the added share of time. SIZE, DENSITY, SEED, BUILD_DIR and TMPDIR pass through.
#   bench/names_sweep.sh            the 200-parsec sector at density 8 (two 1 GB sweeps)
#   SIZE=60 bench/names_sweep.sh    a smaller block
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

plain="$(NAMES=0 "$here/sweep.sh")"
named="$(NAMES=1 "$here/sweep.sh")"
echo "without names: $plain"
echo "with names:    $named"
seconds() { sed -n 's/.*seconds: \([0-9.]*\),.*/\1/p' <<<"$1"; }
awk -v a="$(seconds "$plain")" -v b="$(seconds "$named")" \
    'BEGIN { printf "naming adds: %.1f %%\n", (b - a) / (a > 0 ? a : 0.001) * 100 }'
