#!/bin/sh
# Opening and browsing a large sector: generates the 200-parsec density-8 sector, times the
# browser on it, and deletes it. Usage: bench/browser_open.sh [BUILD_DIR]
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/vandor-cli" --size 200 --density 8 --seed 1 --quiet --name "Bench sector" "$work/b200"
ls -l "$work"
# Pictures come from the program directory when the current one has none.
cd "$build/bin"
./browser-bench "$work/b200"
