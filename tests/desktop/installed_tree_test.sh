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

# The programs and the library live in the private program folder; the PATH gets quillon-NAME.
programs="browser chartout locatrix marchant polisium sysforge vandor vandor-cli"
windowed="browser chartout locatrix marchant polisium sysforge vandor"
[[ "$(ls "$P/bin" | tr '\n' ' ')" == "$(for p in $programs; do printf 'quillon-%s ' "$p"; done)" ]] || fail "bin holds: $(ls "$P/bin")"
lib=$(find "$P" -name 'libtharnex.so.*' -type f)
[[ $lib == */lib/quillon/bin/libtharnex.so.$version ]] || fail "libtharnex installed as $lib"
[[ -L $(dirname "$lib")/libtharnex.so.${version%%.*} ]] || fail "no soname link beside $lib"
for p in $programs; do
  [[ -x $(dirname "$lib")/$p ]] || fail "$p is not in the program folder beside libtharnex"
  [[ $("$P/bin/quillon-$p" --version) == "$p $version" ]] || fail "quillon-$p --version"
  [[ -f $P/share/man/man1/quillon-$p.1.gz ]] || fail "no manual page quillon-$p.1.gz"
  MANPATH=$P/share/man man -w "quillon-$p" >/dev/null 2>&1 || ! command -v man >/dev/null || fail "man -w quillon-$p"
  zcat "$P/share/man/man1/quillon-$p.1.gz" | grep -Eq 'INT:|TEXT:|REQUIRED' && fail "parser artefacts in quillon-$p.1"
done

for f in share/quillon/pictures/browser.jpg share/quillon/pictures/launcher.jpg share/mime/packages/quillon-sector.xml \
         share/doc/quillon/copyright share/doc/quillon/changelog.gz; do
  [[ -f $P/$f ]] || fail "missing $f"
done
for name in $windowed; do
  for f in share/applications/org.quillon.$name.desktop share/metainfo/org.quillon.$name.metainfo.xml \
           share/icons/hicolor/scalable/apps/org.quillon.$name.svg; do
    [[ -f $P/$f ]] || fail "missing $f"
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    [[ -f $P/share/icons/hicolor/${size}x$size/apps/org.quillon.$name.png ]] || fail "missing the $size px $name icon"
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
"$P/bin/quillon-vandor" &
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
[[ ! -e $(dirname "$lib")/vandor.ini ]] || fail "vandor wrote settings beside the program"

# The command-line generator reads the same settings; the browser opens what it wrote.
"$P/bin/quillon-vandor-cli" --quiet --seed 7 --size 4 --density 60 "$XDG_DATA_HOME/quillon/data/alpha" >/dev/null
[[ -s $XDG_DATA_HOME/quillon/data/alpha.sun ]] || fail "vandor-cli wrote no sector"
# The civilisation builder the launcher starts runs from the installed tree.
"$P/bin/quillon-polisium" --batch --seed 1 "$XDG_DATA_HOME/quillon/data/alpha" >/dev/null || fail "polisium --batch failed"
set +e
"$P/bin/quillon-browser" "$work/none" 2>/dev/null
status=$?
set -e
[[ $status == 2 ]] || fail "browser given a missing sector ended with $status"
"$P/bin/quillon-browser" --page stars --record 1 "$XDG_DATA_HOME/quillon/data/alpha.sun" &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || fail "browser did not stay open on the sector it was given"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The desktop sees a sector as the product's type, not as the Sun raster image type that also
# claims *.sun.
if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null; then
  cp -r /usr/share/mime "$work/mime-all" 2>/dev/null || mkdir -p "$work/mime-all/packages"
  cp "$P/share/mime/packages/quillon-sector.xml" "$work/mime-all/packages/"
  mkdir -p "$work/mime-data" && mv "$work/mime-all" "$work/mime-data/mime"
  update-mime-database "$work/mime-data/mime" >/dev/null
  type=$(XDG_DATA_DIRS=$work/mime-data XDG_DATA_HOME=$work/mime-data XDG_CURRENT_DESKTOP=GNOME \
         xdg-mime query filetype "$XDG_DATA_HOME/quillon/data/alpha.sun")
  [[ $type == application/x-quillon-sector ]] || fail "xdg-mime sees a sector as $type"
else
  echo "skipped: update-mime-database or xdg-mime is not installed (Debian: shared-mime-info, xdg-utils)"
fi
echo "installed tree: programs, library, data and desktop files in place"
