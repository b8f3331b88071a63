#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user of an installed system does:
# settings, sectors and logs go to the user's XDG folders, never beside the programs or into
# the current directory, and the desktop files validate.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

P=$work/prefix
"$cmake" --install "$build" --prefix "$P" >/dev/null

# Only the programs are installed, the library in its private folder.
[[ "$(ls "$P/bin" | tr '\n' ' ')" == "browser chartout locatrix marchant polisium sysforge vandor vandor-cli " ]] || fail "bin holds: $(ls "$P/bin")"
lib=$(find "$P" -name 'libtharnex.so.*' -type f)
[[ $lib == */quillon/libtharnex.so.$version ]] || fail "libtharnex installed as $lib"
[[ -L $(dirname "$lib")/libtharnex.so.${version%%.*} ]] || fail "no soname link beside $lib"
[[ $("$P/bin/vandor-cli" --version) == "vandor-cli $version" ]] || fail "vandor-cli --version"
[[ $("$P/bin/browser" --version) == "browser $version" ]] || fail "browser --version"
[[ $("$P/bin/polisium" --version) == "polisium $version" ]] || fail "polisium --version"
[[ $("$P/bin/sysforge" --version) == "sysforge $version" ]] || fail "sysforge --version"

for f in share/quillon/pictures/browser.jpg share/quillon/pictures/launcher.jpg share/man/man1/vandor-cli.1 \
         share/mime/packages/quillon-sector.xml share/applications/org.quillon.vandor.desktop \
         share/applications/org.quillon.browser.desktop share/metainfo/org.quillon.vandor.metainfo.xml \
         share/metainfo/org.quillon.browser.metainfo.xml; do
  [[ -f $P/$f ]] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  for name in org.quillon.vandor org.quillon.browser; do
    [[ -f $P/share/icons/hicolor/${size}x$size/apps/$name.png ]] || fail "missing the $size px $name icon"
  done
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$P"/share/applications/*.desktop || fail "desktop-file-validate"
else
  echo "skipped: desktop-file-validate is not installed (Debian: desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$P"/share/metainfo/*.xml >/dev/null || fail "appstreamcli validate"
else
  echo "skipped: appstreamcli is not installed (Debian: appstream)"
fi

# The generator started from a folder it may not write into.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$HOME" "$work/readonly"
chmod 555 "$work/readonly"
cd "$work/readonly"
"$P/bin/vandor" &
pid=$!
ini=$XDG_CONFIG_HOME/quillon/vandor.ini
for _ in $(seq 100); do
  [[ -f $ini ]] && break
  kill -0 "$pid" 2>/dev/null || fail "vandor ended at start"
  sleep 0.2
done
[[ -f $ini ]] || fail "vandor wrote no settings into $ini"
grep -q '^G_V=250' "$ini" || fail "the first start wrote no probabilities: $(cat "$ini")"
[[ -d $XDG_DATA_HOME/quillon/data && -d $XDG_DATA_HOME/quillon/log ]] || fail "no data and log under $XDG_DATA_HOME/quillon"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[[ -z $(ls -A "$work/readonly") ]] || fail "vandor wrote into the current directory"
[[ ! -e $P/bin/vandor.ini ]] || fail "vandor wrote settings beside the program"

# The command-line generator reads the same settings; the browser opens what it wrote.
"$P/bin/vandor-cli" --quiet --seed 7 --size 4 --density 60 "$XDG_DATA_HOME/quillon/data/alpha" >/dev/null
[[ -s $XDG_DATA_HOME/quillon/data/alpha.sun ]] || fail "vandor-cli wrote no sector"
# The civilisation builder the launcher starts runs from the installed tree.
"$P/bin/polisium" --batch --seed 1 "$XDG_DATA_HOME/quillon/data/alpha" >/dev/null || fail "polisium --batch failed"
set +e
"$P/bin/browser" "$work/none" 2>/dev/null
status=$?
set -e
[[ $status == 2 ]] || fail "browser given a missing sector ended with $status"
"$P/bin/browser" --page stars --record 1 "$XDG_DATA_HOME/quillon/data/alpha.sun" &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || fail "browser did not stay open on the sector it was given"
echo "installed tree: programs, library, data and desktop files in place"
