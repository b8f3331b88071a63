#!/bin/sh
# Builds bench/tharnex_bench against a build directory's libtharnex.so and static libraries.
# Usage: bench/build_bench.sh [BUILD_DIR]   (default: build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target tharnex sector common -j2 >/dev/null
g++ -std=c++20 -O2 -I"$root" "$root/bench/tharnex_bench.cpp" -o "$build/bin/tharnex_bench" \
    "$build/sector/libsector.a" "$build/common/libcommon.a" -L"$build/bin" -ltharnex -lfmt \
    -Wl,-rpath,"$build/bin"
echo "$build/bin/tharnex_bench"
