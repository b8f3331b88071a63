#!/bin/sh
# Opening and browsing a large sector: generates the 200-parsec density-8 sector (about
# 720,000 systems, 1 GB), times the browser on it, and deletes it.
# Usage: bench/browser_open.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cmake --build "$build" --target vandor-cli browser-bench -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/vandor-cli" --size 200 --density 8 --seed 1 --quiet --name "Bench sector" "$work/b200"
# Pictures come from the program directory when the current one has none.
cd "$build/bin"
./browser-bench "$work/b200"
