#!/bin/sh
# Line count of a system's text log and page count of its printed sheet.
# Usage: bench/log_sheet.sh SECTOR_BASE SYSTEM [GAME_SYSTEM] [BUILD_DIR] [KEEP.pdf]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${4:-$root/build}
cmake --build "$build" --target tharnex ui display sector common -j2 >/dev/null
out=$(mktemp -d)
g++ -std=c++20 -O1 -fPIC -I"$root" "$root/bench/log_sheet.cpp" -o "$out/log_sheet" \
    "$build/ui/libui.a" "$build/display/libdisplay.a" "$build/sector/libsector.a" "$build/common/libcommon.a" \
    $(pkg-config --cflags --libs Qt6Widgets Qt6PrintSupport) -L"$build/bin" -ltharnex -lfmt -Wl,-rpath,"$build/bin"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$out/log_sheet" "$1" "$2" "${3:-0}" "$out/sheet.pdf" "$out/log.txt"
echo "text log lines: $(wc -l < "$out/log.txt")"
echo "printed pages: $(pdfinfo "$out/sheet.pdf" | sed -n 's/^Pages: *//p')"
[ -n "$5" ] && cp "$out/sheet.pdf" "$5"
rm -rf "$out"
