#!/bin/sh
# Sector report and colony generation on a big sector (targets: each under 30 s).
# Make the sector first, e.g. the 200-parsec density-8 one:
#   build/bin/vandor-cli --quiet --size 200 --density 8 --seed 1 /tmp/big/sector
# Usage: bench/map_colony.sh SECTOR_BASE [BUILD_DIR]
# Colony generation rewrites the sector's .col and .con and marks its worlds.
set -e
bench=$("$(dirname "$0")/build_bench.sh" "$2")
"$bench" "$1" map
"$bench" "$1" colony
