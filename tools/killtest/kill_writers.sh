#!/bin/bash
# Kills each multi-file writer at random moments and checks what the next program finds: the
# sector wholly as it was or wholly as the writer leaves it (by checksums of every file), and no
# temporary left once the next writer has had the lock.
#   tools/killtest/kill_writers.sh BIN SECTOR_BASE [KILLS]
# BIN is the folder of the built programs; SECTOR_BASE a sector with civilisations (it is copied,
# never written). Prints one line per writer: kills, old, new, other (must be 0), strays.
set -u
bin=$1 source=$2 kills=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$source")

sums() { local n=${2:-$name}; (cd "$1" && for f in "$n".*; do [ -f "$f" ] && md5sum "$f"; done | sort | md5sum | cut -c1-32); }
strays() { ls "$1" | grep -c -e '\.saving-' -e '\.commit$' -e '\.rollback$'; }
fresh() { rm -rf "$work/s" && mkdir "$work/s" && cp "$source".* "$work/s/"; }
# A random moment within the writer's own run time (microseconds).
moment() { echo "scale=6; $((RANDOM % $1)) / 1000000" | bc; }
run_time_us() {
    local start end
    fresh
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000 + 2000))
}

# One writer: its command line (run inside $work/s), then the program that opens the sector next.
measure() {
    local label=$1 next=$2
    shift 2
    fresh
    local old new span
    old=$(sums "$work/s")
    (cd "$work/s" && "$@" >/dev/null 2>&1)
    new=$(sums "$work/s")
    span=$(cd "$work/s" && run_time_us "$@")
    local o=0 n=0 x=0 stray=0
    for ((i = 0; i < kills; i++)); do
        fresh
        (cd "$work/s" && exec "$@" >/dev/null 2>&1) &
        local pid=$!
        sleep "$(moment "$span")"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        (cd "$work/s" && eval "$next" >/dev/null 2>&1)
        local now
        now=$(sums "$work/s")
        if [ "$now" = "$old" ]; then o=$((o + 1)); elif [ "$now" = "$new" ]; then n=$((n + 1)); else x=$((x + 1)); fi
        stray=$((stray + $(strays "$work/s")))
    done
    echo "$label: $kills kills, $o old, $n new, $x other, $stray temporaries left"
}

# The next writer takes the lock (which settles the sector and removes stale temporaries); it
# changes nothing itself: sysforge refused by an occupied... simpler, a merge of nothing is not
# possible, so polisium without --force, which is refused under the lock.
next_writer="$bin/polisium --batch $name"
measure "polisium (civilisations and marks)" "$next_writer" "$bin/polisium" --batch --force --seed 3 "$name"
measure "marchant (forces)" "$next_writer" "$bin/marchant" --batch --force --seed 3 "$name"

# A new sector: before its birth nothing of it is there; after, a whole sector whose files are a
# prefix of the finished sweep's (the sweep goes on appending whole systems). The user's answer
# to a kill is to run the same command again: it makes the whole sector when none was born, and
# is refused as "exists" when one was.
sweep=("$bin/vandor-cli" --size 12 --density 40 --seed 5 --quiet N)
rm -rf "$work/n" && mkdir "$work/n"
(cd "$work/n" && "${sweep[@]}" >/dev/null 2>&1)
mkdir "$work/full" && mv "$work/n"/N.* "$work/full/"
span=$(cd "$work/n" && run_time_us "${sweep[@]}")
none=0 born=0 other=0 stray=0
prefix() {
    for e in sun pln mon aln; do cmp -s -n "$(stat -c %s "$work/n/N.$e")" "$work/n/N.$e" "$work/full/N.$e" || return 1; done
    cmp -s "$work/n/N.nam" "$work/full/N.nam" && [ -s "$work/n/N.sun" ] && [ "$(ls "$work/n" | grep -c '^N\.[a-z]*$')" = 9 ]
}
for ((i = 0; i < kills; i++)); do
    rm -f "$work/n"/*
    (cd "$work/n" && exec "${sweep[@]}" >/dev/null 2>&1) &
    pid=$!
    sleep "$(moment "$span")"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    was_born=$([ -f "$work/n/N.sun" ] && echo 1 || echo 0)
    if (cd "$work/n" && "${sweep[@]}" >/dev/null 2>&1); then
        if [ "$was_born" = 0 ] && [ "$(sums "$work/n" N)" = "$(sums "$work/full" N)" ]; then none=$((none + 1)); else other=$((other + 1)); fi
    elif prefix; then
        born=$((born + 1))
    else
        other=$((other + 1))
    fi
    stray=$((stray + $(strays "$work/n")))
done
echo "vandor-cli (a new sector): $kills kills, $none not yet there (the re-run made it whole), $born born (a committed prefix; the re-run refused), $other other, $stray temporaries left"
