#!/usr/bin/env bash
# Sweep benchmark: a 200-parsec 3D sector at density 8 (about 720,000 systems, 1 GB) written
# by vandor-cli into a temporary directory, then removed.
#   bench/sweep.sh            full run
#   SIZE=60 bench/sweep.sh    a smaller block; DENSITY, SEED and TMPDIR may be set as well
#   NAMES=1 bench/sweep.sh    with every system, planet, moon and race named
#   JOBS=1 bench/sweep.sh     generating threads (default: one per processor)
#   CLI=DIR/vandor-cli bench/sweep.sh   time that program instead of building this tree's, e.g. a
#                             copy of the build before a change, to measure before and after in turn
# Prints: systems/s: N, MB/s: N, seconds: S, CPU s: S, CPU us/system: N, peak RSS MB: N,
#   context switches: N (voluntary + involuntary, every thread), writer CPU %: N (the share of
#   the CPU time spent on the program's first thread, which gathers cells and writes the files)
# CPU per system (user + system time) is the figure to compare on a shared machine; wall time
# only means something when the machine is quiet.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
size="${SIZE:-200}"
density="${DENSITY:-8}"
seed="${SEED:-20261215}"
names=()
if [[ "${NAMES:-0}" == 1 ]]; then names=(--names); fi
jobs=()
if [[ -n "${JOBS:-}" ]]; then jobs=(--jobs "$JOBS"); fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vandor-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cli="${CLI:-}"
if [[ -z "$cli" ]]; then
    # Build quietly; show the log only when the build fails.
    {
        if [[ ! -f "$build/CMakeCache.txt" ]]; then
            cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
        fi
        cmake --build "$build" --target vandor-cli -j2
    } >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
    cli="$build/bin/vandor-cli"
fi

# Default weights: an empty settings file, whatever lies beside the program.
: >"$work/vandor.ini"
/usr/bin/time -v -o "$work/time.txt" \
    "$cli" --quiet --size "$size" --density "$density" --seed "$seed" --ini "$work/vandor.ini" "${names[@]}" "${jobs[@]}" \
    "$work/bench" >"$work/summary.txt" &
timer=$!
# The first thread's CPU ticks, sampled until the program ends (the last sample is at most a
# few milliseconds short).
writer_ticks=0
pid=""
while kill -0 "$timer" 2>/dev/null; do
    if [[ -z "$pid" ]]; then pid="$(pgrep -P "$timer" || true)"; fi
    if [[ -n "$pid" ]] && stat="$(cat "/proc/$pid/task/$pid/stat" 2>/dev/null)"; then
        stat="${stat##*) }"
        read -r -a f <<<"$stat"
        writer_ticks=$((f[11] + f[12]))
    fi
    sleep 0.005
done
wait "$timer"

systems="$(sed -n 's/^systems: \([0-9]*\),.*/\1/p' "$work/summary.txt")"
seconds="$(sed -n 's/.*seconds: \([0-9.]*\).*/\1/p' "$work/summary.txt")"
rss_kb="$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\)/\1/p' "$work/time.txt")"
user="$(sed -n 's/.*User time (seconds): \([0-9.]*\)/\1/p' "$work/time.txt")"
sys="$(sed -n 's/.*System time (seconds): \([0-9.]*\)/\1/p' "$work/time.txt")"
bytes="$(find "$work" -maxdepth 1 -name 'bench.*' -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')"

switches="$(sed -n 's/.*context switches: \([0-9]*\)/\1/p' "$work/time.txt" | awk '{s += $1} END {print s + 0}')"
hz="$(getconf CLK_TCK)"

awk -v n="$systems" -v s="$seconds" -v b="$bytes" -v r="$rss_kb" -v u="$user" -v k="$sys" -v cs="$switches" \
    -v wt="$writer_ticks" -v hz="$hz" 'BEGIN {
    if (s <= 0) s = 0.001
    per = n > 0 ? (u + k) * 1e6 / n : 0
    share = u + k > 0 ? 100 * wt / hz / (u + k) : 0
    printf "systems/s: %d, MB/s: %.1f, seconds: %.2f, CPU s: %.2f, CPU us/system: %.2f, peak RSS MB: %.1f, context switches: %d, writer CPU %%: %.1f\n", n / s, b / 1e6 / s, s, u + k, per, r / 1024, cs, share
}'
