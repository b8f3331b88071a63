#!/usr/bin/env bash
# The programs and libtharnex copied to another folder start from there, finding the library
# in the copy (their run paths are relative to themselves, not to the build tree).
# Usage: program_folder_copy_test.sh BIN_DIR VERSION
set -euo pipefail
bin=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/copy"
cp -P "$bin"/vandor "$bin"/vandor-cli "$bin"/browser "$bin"/libtharnex.so* "$work/copy/"
cd "$work"

for program in vandor vandor-cli browser; do
  runpath=$(readelf -d "$work/copy/$program" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
  # An absolute entry would tie the copy to the build tree; an empty one searches the current
  # directory.
  if [[ $runpath == *"$bin"* || $runpath == :* || $runpath == *: || $runpath == *::* ]]; then
    echo "$program: run path \"$runpath\"" >&2
    exit 1
  fi
  out=$(LD_DEBUG=libs "$work/copy/$program" --version 2>"$work/$program.ld")
  if [[ $out != "$program $version" ]]; then
    echo "$program --version printed \"$out\"" >&2
    exit 1
  fi
done
# The programs that use the library load the copy's.
for program in vandor browser; do
  if ! grep -q "calling init: $work/copy/libtharnex.so" "$work/$program.ld"; then
    echo "$program did not load libtharnex from its own folder:" >&2
    grep tharnex "$work/$program.ld" >&2 || true
    exit 1
  fi
done
echo "copied program folder: all three programs start"
