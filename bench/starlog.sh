#!/bin/sh
# System log of the largest system of a sector (target: under 50 ms).
# Usage: bench/starlog.sh SECTOR_BASE [BUILD_DIR]
set -e
bench=$("$(dirname "$0")/build_bench.sh" "$2")
"$bench" "$1" starlog
