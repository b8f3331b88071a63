#!/bin/sh
# Times the picture renderer over the whole picture set (the cost every clean build pays).
# Usage: bench/picture_render_time.sh [BUILD_DIR]
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/time -f "all pictures: %e s wall, %U s user" "$build/bin/picture-renderer" "$out" || exit 1
ls "$out" | wc -l | sed 's/$/ files/'
